// A knowledge base's text in UTF-8, whatever it was written in: every byte
// of Windows-1251 against the C library's own converter, and what is kept
// as it was; the files it has CLIPS load in turn; reading heads of real
// files, real files whole or told why not, and the Windows-1251 knowledge
// bases of a folder.
#include "platform/shell/clips/KnowledgeBaseFile.h"
#include "platform/shell/clips/KnowledgeBaseText.h"
#include "platform/shell/clips/LoadReport.h"
#include "platform/shell/clips/NestedLoads.h"

#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

// Each slot gives the knowledge base code small inputs, in memory or in a temporary folder, and
// compares the result with a fixed answer or with GLib's. A slot with a partner ending in `_data`
// runs once for each row of that partner's table, and Qt Test matches the two by name. The slots
// share no fields: those needing files build them afresh, so the order of the slots does not
// matter. Conversion and the search for nested loads are tried on bytes alone, then reading,
// refusal and listing on real files.
class KnowledgeBaseTextTest : public QObject {
    Q_OBJECT

private slots:
    void everyWindows1251ByteAsIconvHasIt()
    {
        // The counter is an int because an 8-bit one could never pass 0xFF, and the loop would not
        // end.
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const char in[2] = {'\xC0', char(byte)};  // «А» first: the pair is never UTF-8
            const KnowledgeBaseText text = KnowledgeBaseToUtf8(std::string_view(in, 2));
            QCOMPARE(text.encoding, KnowledgeBaseEncoding::Windows1251);
            gsize written = 0;
            // `g_convert` returns null for a byte with no character in the code page, such as
            // 0x98. The text expected is then «А» followed by U+FFFD, so one unassigned byte must
            // not lose its neighbour.
            gchar* expected = g_convert(in, 2, "UTF-8", "CP1251", nullptr, &written, nullptr);
            const std::string want = expected ? std::string(expected, written) : "\u0410\uFFFD";
            g_free(expected);
            QVERIFY2(text.utf8 == want, qPrintable(QString::asprintf("byte 0x%02X: expected %s, got %s", byte,
                                                                     want.c_str(), text.utf8.c_str())));
        }
    }

    void encodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // False stands for any encoding other than Windows-1251, so these rows do not tell the
        // others apart.
        QTest::addColumn<bool>("windows1251");
        QTest::addColumn<bool>("byteOrderMark");
        QTest::addColumn<QByteArray>("utf8");
        QTest::newRow("ASCII") << QByteArray("(reset)\r\n") << false << false << QByteArray("(reset)\r\n");
        QTest::newRow("UTF-8") << QByteArray("(dept бухгалтерия)") << false << false
                               << QByteArray("(dept бухгалтерия)");
        // The mark is reported in its own flag and taken off the text: of the bytes EF BB BF 28,
        // the first one kept is 28, the bracket.
        QTest::newRow("UTF-8 with its mark")
            << QByteArray("\xEF\xBB\xBF(a щ)\n") << false << true << QByteArray("(a щ)\n");
        // «шщъыьэюя», the letters CLIPS refuses as bytes, with CR LF.
        QTest::newRow("Windows-1251") << QByteArray("(w \xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF)\r\n") << true << false
                                      << QByteArray("(w шщъыьэюя)\r\n");
        // These two lie outside the unbroken run of «А» to «я» at 0xC0 to 0xFF, so adding a fixed
        // offset to the byte would get them wrong.
        QTest::newRow("Windows-1251 «Ё» and «№»") << QByteArray("\xA8 \xB9") << true << false << QByteArray("Ё №");
        QTest::newRow("empty") << QByteArray() << false << false << QByteArray();
    }
    void encodings()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, windows1251);
        QFETCH(bool, byteOrderMark);
        QFETCH(QByteArray, utf8);
        const KnowledgeBaseText text = KnowledgeBaseToUtf8(std::string_view(bytes.constData(), bytes.size()));
        QCOMPARE(text.encoding == KnowledgeBaseEncoding::Windows1251, windows1251);
        QCOMPARE(text.byteOrderMark, byteOrderMark);
        QCOMPARE(QByteArray::fromStdString(text.utf8), utf8);
    }

    void aCharacterCutByTheHeadIsNoFault()
    {
        const std::string_view cut("(a \xD1", 4);  // the first byte of «щ»
        // The second argument says the bytes are only the head of something longer. D1 opens a
        // two-byte character, so at the end of a head its partner may simply not have been read;
        // in a complete text the same byte makes the UTF-8 invalid.
        QCOMPARE(EncodingOf(cut, true), KnowledgeBaseEncoding::Utf8);
        QCOMPARE(EncodingOf(cut, false), KnowledgeBaseEncoding::Windows1251);
    }

    void nestedLoads_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("unnamed");
        QTest::newRow("none") << QByteArray("(defrule r => (printout t \"load\" crlf))") << QStringList() << false;
        // All four readers count, with the name quoted or bare and after a space or a tab. The
        // names are expected in the order of the text.
        QTest::newRow("each reader") << QByteArray("(defrule r => (load \"a.clp\") (load* b.clp)\r\n(batch c.bat) "
                                                   "(batch*\td.bat))")
                                     << QStringList{"a.clp", "b.clp", "c.bat", "d.bat"} << false;
        QTest::newRow("Russian name, escaped quote") << QByteArray("(deffunction f () (load \"отделы \\\"2\\\".clp\"))")
                                                     << QStringList{"отделы \"2\".clp"} << false;
        QTest::newRow("in comments and strings")
            << QByteArray("; (load \"x.clp\")\n(defrule r => (printout t \"(load y.clp)\"))") << QStringList() << false;
        // A name held in a variable or built by a call cannot be known from the text. Neither load
        // adds a file; they only set the flag.
        QTest::newRow("computed") << QByteArray("(defrule r (f ?n) => (load ?n) (load (str-cat a .clp)))")
                                  << QStringList() << true;
        // The function's name must match as a whole: `loader` and `load-facts` begin with `load`,
        // and `bload` ends with it.
        QTest::newRow("other functions") << QByteArray("(defrule r => (loader a) (load-facts b.fct) (bload c))")
                                         << QStringList() << false;
        // Text ending before the argument gives neither a file nor the flag, unlike a computed
        // name.
        QTest::newRow("cut short") << QByteArray("(defrule r => (load") << QStringList() << false;
    }

    void nestedLoads()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, files);
        QFETCH(bool, unnamed);
        const NestedLoads loads = NestedLoadsOf(std::string_view(text.constData(), size_t(text.size())));
        QStringList found;
        for (const std::string& file : loads.files)
            found << QString::fromStdString(file);
        QCOMPARE(found, files);
        QCOMPARE(loads.unnamed, unnamed);
    }

    // Files on disk: a head only, of a file that may be far larger than it.
    void fileHeads()
    {
        QTemporaryDir dir;
        const std::string folder = dir.path().toStdString();
        std::ofstream(folder + "/small.clp") << "(a \xF8)";
        const int fd = open((folder + "/small.clp").c_str(), O_RDONLY | O_CLOEXEC);
        KnowledgeBaseBytes read;
        QVERIFY(ReadKnowledgeBase(fd, 1 << 20, read));
        QCOMPARE(QByteArray::fromStdString(read.bytes), QByteArray("(a \xF8)"));
        QVERIFY2(read.whole, "a small file is read whole");
        // Rewinding makes the second read start at byte 0 again. `read` is reused on purpose: its
        // earlier five bytes must be replaced by three, not added to.
        QVERIFY(lseek(fd, 0, SEEK_SET) == 0 && ReadKnowledgeBase(fd, 3, read));
        QCOMPARE(QByteArray::fromStdString(read.bytes), QByteArray("(a "));
        QVERIFY2(!read.whole, "a head cut short is not the whole file");
        close(fd);
        // A 64 GiB file, sparse: its head says UTF-8, and only the head is read.
        const std::string huge = folder + "/huge.clp";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is stretched. The stretch reads as zero bytes, which are valid UTF-8.
        std::ofstream(huge) << "(a щ)";
        QVERIFY(truncate(huge.c_str(), off_t(64) << 30) == 0);
        QCOMPARE(EncodingOfFile(huge), KnowledgeBaseEncoding::Utf8);
        QCOMPARE(EncodingOfFile(folder + "/small.clp"), KnowledgeBaseEncoding::Windows1251);
        // A path that cannot be read, missing or a folder, is answered as UTF-8 rather than as an
        // error.
        QCOMPARE(EncodingOfFile(folder + "/missing.clp"), KnowledgeBaseEncoding::Utf8);
        QCOMPARE(EncodingOfFile(folder), KnowledgeBaseEncoding::Utf8);
    }

    // Knowledge bases read whole for CLIPS, on either road, and what the
    // user is told when one is not: each kind of file that is no knowledge
    // base, and the bound, a byte either side of it.
    void wholeFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qulonglong>("largest");
        QTest::addColumn<QString>("utf8");  // the text read, when it was
        QTest::addColumn<QString>("told");  // what the user is told instead
        const qulonglong bound = kLargestKnowledgeBase;
        QTest::newRow("Windows-1251") << "small.clp" << bound << "(a а)"
                                      << "";
        // The bound is inclusive: the file is 5 bytes long, so a limit of 5 reads it and 4 refuses
        // it.
        QTest::newRow("as large as the bound") << "small.clp" << qulonglong(5) << "(a а)"
                                               << "";
        // The line still names 16.0 МБ though the limit passed is 4 bytes, so that figure does not
        // follow `largest`.
        QTest::newRow("a byte larger") << "small.clp" << qulonglong(4) << ""
                                       << "База знаний «small.clp» не загружена: файл занимает 5 байт,\nа база знаний "
                                          "читается, только если она не больше 16.0 МБ.";
        QTest::newRow("64 GiB") << "huge.clp" << bound << ""
                                << "База знаний «huge.clp» не загружена: файл занимает 64.0 ГБ,\nа база знаний "
                                   "читается, только если она не больше 16.0 МБ.";
        // The system's wording is taken from `g_strerror`, so the row holds whatever language the
        // messages are in.
        QTest::newRow("missing") << "missing.clp" << bound << ""
                                 << "Базу знаний «missing.clp» не удалось прочитать: " +
                                        QString::fromUtf8(g_strerror(ENOENT)) + ".";
        QTest::newRow("a folder") << "dir.clp" << bound << ""
                                  << "Базу знаний «dir.clp» не удалось прочитать: " +
                                         QString::fromUtf8(g_strerror(EISDIR)) + ".";
        // Nothing opens the pipe's other end, so a plain blocking open for reading would wait for
        // ever. The row also proves that the reader returns.
        QTest::newRow("a named pipe") << "pipe.clp" << bound << ""
                                      << "Базу знаний «pipe.clp» не удалось прочитать: это не обычный файл.";
    }
    void wholeFiles()
    {
        QFETCH(QString, name);
        QFETCH(qulonglong, largest);
        QFETCH(QString, utf8);
        QFETCH(QString, told);
        QTemporaryDir dir;
        const std::string folder = dir.path().toStdString();
        std::ofstream(folder + "/small.clp") << "(a \xE0)";
        std::ofstream(folder + "/huge.clp") << "(a)";
        QVERIFY(truncate((folder + "/huge.clp").c_str(), off_t(64) << 30) == 0);
        QVERIFY(mkdir((folder + "/dir.clp").c_str(), 0700) == 0);
        QVERIFY(mkfifo((folder + "/pipe.clp").c_str(), 0600) == 0);
        const KnowledgeBaseFile file = ReadKnowledgeBase(folder + "/" + name.toStdString(), largest);
        QCOMPARE(QString::fromStdString(file.text.utf8), utf8);
        // An empty `told` marks the rows that must succeed. They must also give an empty line
        // below, just as refused files must leave the text empty above.
        QCOMPARE(file.outcome == KnowledgeBaseFile::Outcome::Read, told.isEmpty());
        QCOMPARE(QString::fromStdString(NotReadLine(name.toStdString(), file)), told);
    }

    void windows1251KnowledgeBasesOfAFolder()
    {
        QTemporaryDir dir;
        const std::string folder = dir.path().toStdString();
        std::ofstream(folder + "/doc.CLP") << "(a \xE0)";
        std::ofstream(folder + "/b.clp") << "(a \xFF)";
        std::ofstream(folder + "/utf8.clp") << "(a я)";
        std::ofstream(folder + "/notes.txt") << "\xE0";
        QVERIFY(mkdir((folder + "/dir.clp").c_str(), 0700) == 0);
        // The names come back sorted and without the folder, though `doc.CLP` was written first.
        // The suffix matches in either case; the UTF-8 file, the .txt file and the folder named
        // like a knowledge base are left out.
        const std::vector<std::string> expected{"b.clp", "doc.CLP"};
        QCOMPARE(Windows1251KnowledgeBasesIn(folder), expected);
        // Two files qualify, so the second argument is seen to cap the names returned.
        QCOMPARE(Windows1251KnowledgeBasesIn(folder, 1).size(), size_t(1));
        QVERIFY(Windows1251KnowledgeBasesIn(folder + "/missing").empty());
    }
};

// This main creates no application object, so the slots here must not come to need one, as an
// event loop or a widget would.
QTEST_APPLESS_MAIN(KnowledgeBaseTextTest)
#include "tst_knowledgebase.moc"
