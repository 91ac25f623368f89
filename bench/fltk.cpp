// A program of our window's shape on FLTK, the lightest toolkit with a menu
// bar of its own: the same place and size, the same menu bar, the same
// picture in a box of the picture control's size. The start-up it reaches is
// what a small toolkit costs above bare Xlib. argv[1] is the picture's file.
#include "Bmp.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/fl_ask.H>

#include <vector>

namespace {

void Quit(Fl_Widget*, void* window) { static_cast<Fl_Window*>(window)->hide(); }
void Show(Fl_Widget*, void* caption) { fl_message("%s", static_cast<const char*>(caption)); }

// The top-left part the picture control shows, as FLTK's RGB bytes.
std::vector<unsigned char> Shown(const BmpPicture& picture, int width, int height)
{
    std::vector<unsigned char> rgb;
    rgb.reserve(size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t c = x < picture.width && y < picture.height ? picture.At(x, y) : 0xffffff;
            rgb.insert(rgb.end(), {(unsigned char)(c >> 16), (unsigned char)(c >> 8), (unsigned char)c});
        }
    return rgb;
}

}  // namespace

int main(int argc, char** argv)
{
    constexpr int kWidth = 353, kHeight = 336, kBar = 25, kPictureWidth = 345, kPictureHeight = 281;
    const BmpPicture picture = ReadBmp(argc > 1 ? argv[1] : "MEETING.bmp");
    const std::vector<unsigned char> rgb = Shown(picture, kPictureWidth, kPictureHeight);
    Fl_Double_Window window(305, 187, kWidth, kHeight, "Работа с CLIPS");
    window.color(fl_rgb_color(128, 128, 128));
    Fl_Menu_Bar bar(0, 0, kWidth, kBar);
    bar.add("Файл/Загрузить ЭС");
    bar.add("Файл/Открыть документ");
    bar.add("Файл/Выход", 0, Quit, &window);
    for (const char* caption : {"Список документов", "Названия отделов", "Помощь"})
        bar.add(caption, 0, Show, const_cast<char*>(caption));
    Fl_Box box(0, kBar, kPictureWidth, kPictureHeight);
    Fl_RGB_Image image(rgb.data(), kPictureWidth, kPictureHeight, 3);
    box.image(image);
    box.align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT);
    window.end();
    window.show(1, argv);
    return Fl::run();
}
