/*
 * Writes the documents and prepares the environment that the benchmarked ways share. MakeRoadFiles
 * lays out a tree under `work`, with one knowledge base in two encodings, a text and a PDF built
 * in memory, then pins the viewers and returns the paths together with the settings. MakeBin links
 * the programs of RoadPrograms() into the single folder that PATH names. A letter that cannot be
 * converted or a program not installed ends in an exception.
 */
#include "RoadFiles.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

// A question asked while the file loads, so that "the first question" is
// the same moment on every road: the window, the terminal and CLIPS alone.
// Its letters are those CLIPS reads in Windows-1251 too.
constexpr const char* kKnowledgeBase = "; Спрашивает при загрузке, на каждом пути одинаково.\n"
                                       "(defglobal ?*otdel* = (progn (printout t \"Номер отдела (1-9)? \") (read)))\n";

// UTF-8 to Windows-1251 for ASCII and the Russian alphabet, all the
// knowledge base holds.
std::string Cp1251(const std::string& utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += char(c);
            continue;
        }
        if (i + 1 >= utf8.size() || (c != 0xd0 && c != 0xd1))
            throw std::runtime_error("the knowledge base holds a letter Windows-1251 lacks");
        // The two bytes join into one code point: Н is d0 9d, giving 0x41d, and comes out as 0xc0
        // + 0x0d = 0xcd.
        const int code = ((c & 0x1f) << 6) | (static_cast<unsigned char>(utf8[++i]) & 0x3f);
        // Ё and ё lie outside the unbroken run from А to я in both encodings, so they are mapped
        // by hand.
        if (code == 0x401 || code == 0x451)
            out += char(code == 0x401 ? 0xa8 : 0xb8);
        else if (code >= 0x410 && code <= 0x44f)
            out += char(0xc0 + code - 0x410);
        else
            throw std::runtime_error("the knowledge base holds a letter Windows-1251 lacks");
    }
    return out;
}

// A one-page PDF with a line of text, its cross-reference table exact.
std::string Pdf()
{
    const std::string content = "BT /F1 24 Tf 40 100 Td (doc.pdf) Tj ET";
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> "
        ">> >>",
        "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    std::string pdf = "%PDF-1.4\n";
    std::ostringstream xref;
    xref << "xref\n0 " << objects.size() + 1 << "\n0000000000 65535 f \n";
    for (size_t i = 0; i < objects.size(); ++i) {
        char entry[32];
        // Taken before the object is appended, so pdf.size() is where it will start: 9 for the
        // first, right after the header. An entry must be exactly 20 bytes, hence the space before
        // the newline.
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", pdf.size());
        xref << entry;
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    // The table's own offset, which startxref gives, so nothing may be added to pdf between here
    // and the table.
    const size_t at = pdf.size();
    pdf += xref.str() + "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(at) + "\n%%EOF\n";
    return pdf;
}

void Write(const fs::path& file, const std::string& bytes)
{
    // Creates the missing folders, among them files/, where roads later start.
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + file.string());
}

// The only programs the roads find on PATH, so that the desktop's terminal
// and GIO's are both xterm.
std::string MakeBin(const fs::path& bin)
{
    fs::create_directories(bin);
    for (const std::string& name : RoadPrograms()) {
        const fs::path program = fs::path("/usr/bin") / name;
        if (!fs::exists(program))
            throw std::runtime_error(program.string() + " is not installed (scripts/packages.sh names its package)");
        // Throws when the link exists, so `work` must not hold the links of an earlier call.
        fs::create_symlink(program, bin / name);
    }
    return bin;
}

}  // namespace

const std::vector<std::string>& RoadPrograms()
{
    static const std::vector<std::string> programs = {"xterm", "clips", "gio", "mousepad", "mupdf"};
    return programs;
}

RoadFiles MakeRoadFiles(const std::string& work, const std::string& build)
{
    const fs::path root = fs::path(work) / "roads";
    RoadFiles f;
    f.folder = root / "files";
    // Both bases keep one name, as the roads type doc.CLP for either and tell them apart by the
    // folder they start in.
    f.utf8Base = root / "utf-8" / "doc.CLP";
    f.cp1251Base = root / "windows-1251" / "doc.CLP";
    f.text = fs::path(f.folder) / "doc.txt";
    f.pdf = fs::path(f.folder) / "doc.pdf";
    Write(f.utf8Base, kKnowledgeBase);
    Write(f.cp1251Base, Cp1251(kKnowledgeBase));
    Write(f.text, "Список документов\n");
    Write(f.pdf, Pdf());
    const fs::path config = root / "config";
    Write(config / "mimeapps.list", "[Default Applications]\ntext/plain=org.xfce.mousepad.desktop\n"
                                    "application/pdf=mupdf.desktop\n");
    f.environment = {"PATH=" + MakeBin(root / "bin"), "XDG_CONFIG_HOME=" + config.string(),
                     "XDG_DATA_DIRS=" + (fs::path(build) / "share").string() + ":/usr/local/share:/usr/share"};
    return f;
}
