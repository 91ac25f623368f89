// The library's pure rules: how the application names itself, how a form
// scales its controls, where a picture lands in its control, and how our
// BMP pictures are read.
#include "platform/bmp/BmpFormat.h"
#include "platform/classic/ApplicationTitle.h"
#include "platform/classic/ExtCtrls.h"
#include "platform/classic/Scaling.h"
#include "platform/qt/look/LegacyWindowName.h"

#include <QTest>
#include <QtEndian>

// Checks pure functions by comparing their results with tables of expected values: titles,
// rounding, control sizes, picture placement, caption encoding and BMP reading. A data method
// fills rows of named columns, and Qt Test runs the method of the matching name once per row,
// which fetches the columns and makes one call or a few. The BMP tests share a picture built in
// memory and derive broken variants by overwriting header fields. The test object holds no state,
// so rows and methods can run in any order. The metatype declarations let the three picture and
// size types serve as table columns.
Q_DECLARE_METATYPE(TSize)
Q_DECLARE_METATYPE(TRect)
Q_DECLARE_METATYPE(TPictureFit)

class RulesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a method with its table by the _data suffix alone. Renaming one without the
    // other leaves the test without rows, and its QFETCH calls then fail.
    void title_data();
    void title();
    void mulDiv_data();
    void mulDiv();
    void scaling_data();
    void scaling();
    void pictureRect_data();
    void pictureRect();
    void compoundText_data();
    void compoundText();
    void bmpLayout_data();
    void bmpLayout();
    void bmpRows();
};

namespace {

// A 3 x 2 picture as a 24-bit BMP: rows bottom first, each padded to 12
// bytes. Top row red, green, blue; bottom row black, grey, white.
QByteArray SmallBmp()
{
    QByteArray b(54, '\0');
    const auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, b.data() + at); };
    const auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, b.data() + at); };
    b[0] = 'B';
    b[1] = 'M';
    // Pixels start at 54: 14 bytes of file header plus the 40-byte picture header whose size is
    // written next.
    put32(10, 54);
    put32(14, 40);
    put32(18, 3);
    put32(22, 2);
    put16(26, 1);
    put16(28, 24);
    const unsigned char rows[] = {0, 0, 0,   128, 128, 128, 255, 255, 255, 0, 0, 0,  // bottom, in B G R order
                                  0, 0, 255, 0,   255, 0,   255, 0,   0,   0, 0, 0};
    b.append(reinterpret_cast<const char*>(rows), sizeof rows);
    // Written last because the total, 54 + 24 = 78 bytes, is known only once the rows are
    // appended.
    put32(2, quint32(b.size()));
    return b;
}

// Returns a copy of the bytes with a little-endian number written at an offset, leaving the
// caller's array as it was. For example, value 8 over 2 bytes at 28 writes 08 00. The field must
// lie inside the array.
QByteArray With(QByteArray b, int at, quint32 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b[at + i] = char(value >> (8 * i));
    return b;
}

}  // namespace

void RulesTest::bmpLayout_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("read");
    // Each rejected row spoils just one thing in this picture, so a failing row points at a single
    // check.
    const QByteArray ok = SmallBmp();
    QTest::newRow("complete 24-bit picture") << ok << true;
    QTest::newRow("trailing bytes after the pixels") << ok + QByteArray(10, 'x') << true;
    // With 77 of 78 bytes, only the final padding byte is gone, yet the picture must still be
    // refused.
    QTest::newRow("last row cut short") << ok.left(ok.size() - 1) << false;
    QTest::newRow("headers only") << ok.left(54) << false;
    QTest::newRow("shorter than the headers") << ok.left(20) << false;
    QTest::newRow("not a BMP") << With(ok, 0, 'P', 1) << false;
    QTest::newRow("8 bits per pixel") << With(ok, 28, 8, 2) << false;
    QTest::newRow("32 bits per pixel") << With(ok, 28, 32, 2) << false;
    QTest::newRow("run-length compressed") << With(ok, 30, 1, 4) << false;
    QTest::newRow("two planes") << With(ok, 26, 2, 2) << false;
    // The cast turns -2 into FE FF FF FF, the stored form of a signed height of -2.
    QTest::newRow("top row first (negative height)") << With(ok, 22, quint32(-2), 4) << false;
    QTest::newRow("zero width") << With(ok, 18, 0, 4) << false;
    // A row of 1048576 pixels would take 3 MiB, far more than the 24 pixel bytes present.
    QTest::newRow("huge width") << With(ok, 18, 1u << 20, 4) << false;
    QTest::newRow("pixels start past the end") << With(ok, 10, 1u << 30, 4) << false;
    QTest::newRow("pixels start inside the headers") << With(ok, 10, 20, 4) << false;
    QTest::newRow("old 12-byte header") << With(ok, 14, 12, 4) << false;
}

void RulesTest::bmpLayout()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, read);
    const std::optional<BmpLayout> layout =
        ReadBmpLayout(reinterpret_cast<const unsigned char*>(bytes.constData()), size_t(bytes.size()));
    // A mismatch returns from the method here, so the fields below are read only from a layout
    // that exists.
    QCOMPARE(layout.has_value(), read);
    if (read) {
        QCOMPARE(layout->width, 3);
        QCOMPARE(layout->height, 2);
        // Three pixels take 9 bytes, rounded up to the next multiple of four.
        QCOMPARE(layout->stride, size_t(12));
    }
}

void RulesTest::bmpRows()
{
    const QByteArray bytes = SmallBmp();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const std::optional<BmpLayout> layout = ReadBmpLayout(data, size_t(bytes.size()));
    QVERIFY(layout);
    uint32_t row[3];
    // Row 0 is the top of the picture, although it is stored last. Its first pixel, bytes 00 00 FF
    // in the file, becomes 0xffff0000: opaque alpha, then red, green and blue.
    UnpackBmpRow(data, *layout, 0, row);
    QCOMPARE(QList<uint32_t>(row, row + 3), (QList<uint32_t>{0xffff0000, 0xff00ff00, 0xff0000ff}));
    UnpackBmpRow(data, *layout, 1, row);
    QCOMPARE(QList<uint32_t>(row, row + 3), (QList<uint32_t>{0xff000000, 0xff808080, 0xffffffff}));

    // Rows of four pixels and more are read four at a time. Four fill a row
    // with no padding, and the file ends with the last one: nothing past it
    // may be read. Five leave one over.
    for (const int width : {4, 5}) {
        // Keeps the headers and changes width and height only. The size field still says 78 while
        // the file ends up with 66 or 70 bytes, so this passes only if the reader goes by the
        // length it is given.
        QByteArray wide = With(With(SmallBmp().left(54), 18, quint32(width), 4), 22, 1, 4);
        for (char c = 1; c <= 3 * width; ++c)
            wide.append(c);
        // Pixels begin at 54, which leaves 2 when divided by 4, so a padded row must end on the
        // same remainder. Width 4 ends at 66 and needs nothing; width 5 ends at 69 and gets one
        // zero.
        while (wide.size() % 4 != 54 % 4)
            wide.append('\0');
        // A QByteArray keeps a terminating zero after its data, which could hide a read past the
        // end. The vector's storage ends with the last byte, so a memory checker can catch one.
        const std::vector<unsigned char> exact(wide.begin(), wide.end());
        const std::optional<BmpLayout> wideLayout = ReadBmpLayout(exact.data(), exact.size());
        QVERIFY(wideLayout);
        std::vector<uint32_t> wideRow(width);
        UnpackBmpRow(exact.data(), *wideLayout, 0, wideRow.data());
        // Bytes count up from 1, so the first pixel, 01 02 03, reads as 0xff030201 and any swapped
        // or skipped byte shows.
        const QList<uint32_t> expected{0xff030201, 0xff060504, 0xff090807, 0xff0c0b0a, 0xff0f0e0d};
        QCOMPARE(QList<uint32_t>(wideRow.begin(), wideRow.end()), expected.first(width));
    }
}

// The expected title is the part after the last slash, cut at its first dot, with the first
// character kept as it is and the rest in lower case.
void RulesTest::title_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("upper-case name with extension") << "/opt/office/DOCS.EXE"
                                                    << "Docs";
    QTest::newRow("our own executable") << "/usr/bin/clipsdocs"
                                        << "clipsdocs";
    QTest::newRow("mixed case") << "/home/u/ClipsDocs"
                                << "Clipsdocs";
    QTest::newRow("several dots cut at the first") << "/tmp/my.app.v2.bin"
                                                   << "my";
    QTest::newRow("no dot") << "/tmp/PROGRAM"
                            << "Program";
    QTest::newRow("Cyrillic name") << "/tmp/ДОКУМЕНТЫ.exe"
                                   << "Документы";
    QTest::newRow("Cyrillic lower first letter kept") << "/tmp/дОКИ"
                                                      << "доки";
    QTest::newRow("dots in folders do not count") << "/opt/v1.2/TOOL"
                                                  << "Tool";
    QTest::newRow("no folder") << "DOCS.EXE"
                               << "Docs";
    // The first dot is also the first character, so cutting there leaves an empty title.
    QTest::newRow("dot file gives nothing") << "/tmp/.hidden"
                                            << "";
    // This first character takes four bytes in UTF-8 and two QChars, so it must be kept whole
    // while BC becomes bc.
    QTest::newRow("first character outside the BMP") << "/tmp/\U0001D400BC"
                                                     << "\U0001D400bc";
    QTest::newRow("digit first") << "/tmp/7ZIP.EXE"
                                 << "7zip";
    // 300 characters of folders and a name that would not fit a 256-byte buffer.
    const QString deep = "/" + QString(300, 'd') + "/";
    QTest::newRow("very long path") << deep + QString(40, 'N') + "AME.EXE"
                                    << "N" + QString(39, 'n') + "ame";
}

void RulesTest::title()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(QString::fromStdString(FormApplicationTitle(path.toStdString())), title);
}

void RulesTest::mulDiv_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("result");
    QTest::newRow("exact") << 345 << 30 << 24 << 431;  // 431.25
    QTest::newRow("half rounds away from zero") << 5 << 1 << 2 << 3;
    QTest::newRow("negative half") << -5 << 1 << 2 << -3;
    // The product, 6000000000, does not fit in 32 bits although the quotient does, so the
    // multiplication needs a wider type.
    QTest::newRow("large product") << 2000000000 << 3 << 4 << 1500000000;
    QTest::newRow("division by zero") << 1 << 1 << 0 << -1;
}

void RulesTest::mulDiv()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(int, result);
    QCOMPARE(MulDiv(a, b, c), result);
}

// Font height follows the dpi, while picture size follows the measured text height against a
// design height of 24. At 144 dpi, 19 * 144 / 96 = 28.5 gives 29, and 345 * 36 / 24 = 517.5 gives
// 518.
void RulesTest::scaling_data()
{
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("fontHeight");
    QTest::addColumn<int>("measured");
    QTest::addColumn<TSize>("picture");
    QTest::newRow("96 dpi, design height: unchanged") << 96 << 19 << 24 << TSize{345, 281};
    QTest::newRow("120 dpi, text 30 high") << 120 << 24 << 30 << TSize{431, 351};
    QTest::newRow("144 dpi, text 36 high") << 144 << 29 << 36 << TSize{518, 422};
    QTest::newRow("192 dpi, text 48 high") << 192 << 38 << 48 << TSize{690, 562};
    QTest::newRow("72 dpi, smaller text") << 72 << 14 << 18 << TSize{259, 211};
    // The font height is that of the first row, but a measured 25 still enlarges the picture: 345
    // * 25 / 24 = 359.4.
    QTest::newRow("96 dpi, a font measuring 25") << 96 << 19 << 25 << TSize{359, 293};
}

void RulesTest::scaling()
{
    QFETCH(int, dpi);
    QFETCH(int, fontHeight);
    QFETCH(int, measured);
    QFETCH(TSize, picture);
    QCOMPARE(ScaledFontHeight(19, dpi, 96), fontHeight);
    QCOMPARE(ScaledControlSize({345, 281}, measured, 24), picture);
}

void RulesTest::pictureRect_data()
{
    QTest::addColumn<TSize>("control");
    QTest::addColumn<TPictureFit>("fit");
    QTest::addColumn<TRect>("rect");
    // Every row fits the 650 x 588 bitmap of the main window.
    QTest::newRow("natural size from the corner") << TSize{345, 281} << TPictureFit{} << TRect{0, 0, 650, 588};
    QTest::newRow("stretched") << TSize{345, 281} << TPictureFit{.Stretch = true} << TRect{0, 0, 345, 281};
    // Height is the tighter limit: 281 / 588 is less than 345 / 650. The width becomes 650 * 281 /
    // 588 = 310.6, rounded to 311.
    QTest::newRow("proportional") << TSize{345, 281} << TPictureFit{.Stretch = true, .Proportional = true}
                                  << TRect{0, 0, 311, 281};
    QTest::newRow("proportional never enlarges")
        << TSize{1000, 1000} << TPictureFit{.Stretch = true, .Proportional = true} << TRect{0, 0, 650, 588};
    // The rectangle holds left, top, width and height: (700 - 650) / 2 = 25 and (600 - 588) / 2 =
    // 6, with the size unchanged.
    QTest::newRow("centred") << TSize{700, 600} << TPictureFit{.Center = true} << TRect{25, 6, 650, 588};
}

void RulesTest::pictureRect()
{
    QFETCH(TSize, control);
    QFETCH(TPictureFit, fit);
    QFETCH(TRect, rect);
    QCOMPARE(PictureRect(control, {650, 588}, fit), rect);
}

void RulesTest::compoundText_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QByteArray>("bytes");  // empty: not in compound text's two halves
    QTest::newRow("ASCII") << "clipsdocs" << QByteArray("clipsdocs");
    // ESC - L switches the upper half of the byte range to Cyrillic. ASCII sits in the lower half,
    // so the space and CLIPS need no switch back.
    QTest::newRow("the main window's caption")
        << "Работа с CLIPS" << QByteArray("\x1b-L\xc0\xd0\xd1\xde\xe2\xd0 \xe1 CLIPS");
    QTest::newRow("Latin-1 needs no escape") << "café" << QByteArray("caf\xe9");
    // Latin-1 is in force at the start, so the first é needs no escape; after Ж, ESC - A must
    // bring it back.
    QTest::newRow("back and forth") << "é Ж é" << QByteArray("\xe9 \x1b-L\xb6 \x1b-A\xe9");
    QTest::newRow("Ё, № and ё") << "Ё№ё" << QByteArray("\x1b-L\xa1\xf0\xf1");
    QTest::newRow("neither half") << "文" << QByteArray();
}

void RulesTest::compoundText()
{
    QFETCH(QString, caption);
    QFETCH(QByteArray, bytes);
    const std::optional<std::string> text = CompoundText(caption);
    // Empty expected bytes mean that no text may be returned, so this table cannot hold an empty
    // caption that converts successfully.
    QCOMPARE(text.has_value(), !bytes.isEmpty());
    if (text)
        QCOMPARE(QByteArray::fromStdString(*text), bytes);
}

// Runs the tests without creating an application object, so the functions called here must work
// without one.
QTEST_APPLESS_MAIN(RulesTest)
#include "tst_rules.moc"
