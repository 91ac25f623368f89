// The library's pure rules: how the application names itself, how a form
// scales its controls, and where a picture lands in its control.
#include "platform/ApplicationTitle.h"
#include "platform/ExtCtrls.h"
#include "platform/Scaling.h"

#include <QTest>

Q_DECLARE_METATYPE(TSize)
Q_DECLARE_METATYPE(TRect)
Q_DECLARE_METATYPE(TPictureFit)

class RulesTest : public QObject {
    Q_OBJECT

private slots:
    void title_data();
    void title();
    void mulDiv_data();
    void mulDiv();
    void scaling_data();
    void scaling();
    void pictureRect_data();
    void pictureRect();
};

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
    QTest::newRow("dot file gives nothing") << "/tmp/.hidden"
                                            << "";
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
    QTest::newRow("proportional") << TSize{345, 281} << TPictureFit{.Stretch = true, .Proportional = true}
                                  << TRect{0, 0, 311, 281};
    QTest::newRow("proportional never enlarges")
        << TSize{1000, 1000} << TPictureFit{.Stretch = true, .Proportional = true} << TRect{0, 0, 650, 588};
    QTest::newRow("centred") << TSize{700, 600} << TPictureFit{.Center = true} << TRect{25, 6, 650, 588};
}

void RulesTest::pictureRect()
{
    QFETCH(TSize, control);
    QFETCH(TPictureFit, fit);
    QFETCH(TRect, rect);
    QCOMPARE(PictureRect(control, {650, 588}, fit), rect);
}

QTEST_APPLESS_MAIN(RulesTest)
#include "tst_rules.moc"
