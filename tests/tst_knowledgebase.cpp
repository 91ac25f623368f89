// A knowledge base's text in UTF-8, whatever it was written in: every byte
// of Windows-1251 against the C library's own converter, and what is kept
// as it was.
#include "platform/shell/clips/KnowledgeBaseText.h"

#include <QTest>
#include <glib.h>

class KnowledgeBaseTextTest : public QObject {
    Q_OBJECT

private slots:
    void everyWindows1251ByteAsIconvHasIt()
    {
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            const char in[2] = {'\xC0', char(byte)};  // «А» first: the pair is never UTF-8
            const KnowledgeBaseText text = KnowledgeBaseToUtf8(std::string_view(in, 2));
            QCOMPARE(text.encoding, KnowledgeBaseEncoding::Windows1251);
            gsize written = 0;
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
        QTest::addColumn<bool>("windows1251");
        QTest::addColumn<bool>("byteOrderMark");
        QTest::addColumn<QByteArray>("utf8");
        QTest::newRow("ASCII") << QByteArray("(reset)\r\n") << false << false << QByteArray("(reset)\r\n");
        QTest::newRow("UTF-8") << QByteArray("(dept бухгалтерия)") << false << false
                               << QByteArray("(dept бухгалтерия)");
        QTest::newRow("UTF-8 with its mark")
            << QByteArray("\xEF\xBB\xBF(a щ)\n") << false << true << QByteArray("(a щ)\n");
        // «шщъыьэюя», the letters CLIPS refuses as bytes, with CR LF.
        QTest::newRow("Windows-1251") << QByteArray("(w \xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF)\r\n") << true << false
                                      << QByteArray("(w шщъыьэюя)\r\n");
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
        QCOMPARE(EncodingOf(cut, true), KnowledgeBaseEncoding::Utf8);
        QCOMPARE(EncodingOf(cut, false), KnowledgeBaseEncoding::Windows1251);
    }
};

QTEST_APPLESS_MAIN(KnowledgeBaseTextTest)
#include "tst_knowledgebase.moc"
