// Draws the window's picture and the program's icon and writes them next to
// this folder: MEETING.bmp (650 x 588, 24 bits, the drawing in its top-left
// 349 x 285 pixels, white elsewhere), MAINICON.png (32 x 32, 16 colours),
// and the icon at 48 x 48 for the desktop, in packaging/icons/.
//
//   cmake --build build --target redraw-resources
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

constexpr QSize kBitmapSize{650, 588};
constexpr QSize kDrawingSize{349, 285};

struct Person {
    QPointF head;  // centre of the head
    QColor skin, hair, shirt, trousers;
    bool facingRight;
};

void Fill(QPainter& p, const QColor& c, const QPainterPath& path) { p.fillPath(path, c); }

QPainterPath Poly(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    auto it = points.begin();
    path.moveTo(*it);
    for (++it; it != points.end(); ++it)
        path.lineTo(*it);
    path.closeSubpath();
    return path;
}

QPainterPath Ellipse(QPointF centre, qreal rx, qreal ry)
{
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

QPainterPath RoundRect(QRectF r, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

void DrawRoom(QPainter& p)
{
    p.fillRect(QRectF(0, 0, kDrawingSize.width(), 200), QColor("#e9dfc7"));  // wall
    p.fillRect(QRectF(0, 200, kDrawingSize.width(), 85), QColor("#9c7b55"));  // floor
    p.fillRect(QRectF(0, 196, kDrawingSize.width(), 6), QColor("#7a5f40"));  // skirting
    // A window with a view of the sky and a roof across the street.
    p.fillRect(QRectF(18, 22, 92, 84), QColor("#f6f1e4"));
    p.fillRect(QRectF(24, 28, 80, 72), QColor("#9fd0ee"));
    Fill(p, QColor("#c9b8a0"), Poly({{24, 100}, {24, 78}, {52, 64}, {80, 78}, {80, 100}}));
    Fill(p, QColor("#a8523e"), Poly({{20, 80}, {52, 60}, {84, 80}, {80, 82}, {52, 66}, {24, 82}}));
    p.fillRect(QRectF(62, 28, 4, 72), QColor("#f6f1e4"));
    p.fillRect(QRectF(24, 62, 80, 4), QColor("#f6f1e4"));
    // A whiteboard with a chart on it.
    p.fillRect(QRectF(200, 18, 128, 82), QColor("#8d8d8d"));
    p.fillRect(QRectF(204, 22, 120, 74), QColor("#fdfdfb"));
    const QColor bars[] = {QColor("#3f7fc1"), QColor("#e0823d"), QColor("#5aa55a"), QColor("#c94f4f")};
    const int heights[] = {22, 40, 30, 52};
    for (int i = 0; i < 4; ++i)
        p.fillRect(QRectF(220 + i * 24, 88 - heights[i], 14, heights[i]), bars[i]);
    p.fillRect(QRectF(214, 88, 100, 2), QColor("#555555"));
    // A clock between them.
    Fill(p, QColor("#5b5b5b"), Ellipse({150, 44}, 15, 15));
    Fill(p, QColor("#ffffff"), Ellipse({150, 44}, 12, 12));
    p.setPen(QPen(QColor("#333333"), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(150, 44), QPointF(150, 35));
    p.drawLine(QPointF(150, 44), QPointF(157, 47));
    p.setPen(Qt::NoPen);
    // A plant in the corner.
    Fill(p, QColor("#b5653b"), Poly({{318, 232}, {342, 232}, {338, 262}, {322, 262}}));
    for (const auto& leaf :
         {QPointF(322, 206), QPointF(338, 204), QPointF(330, 192), QPointF(316, 220), QPointF(344, 220)})
        Fill(p, QColor("#3f8f4a"), Ellipse(leaf, 9, 15));
}

void DrawChair(QPainter& p, qreal x, bool backOnLeft)
{
    const QColor seat("#34495e");
    const qreal backX = backOnLeft ? x - 24 : x + 18;
    p.fillRect(QRectF(backX, 128, 8, 82), seat);  // back
    p.fillRect(QRectF(x - 24, 202, 50, 9), seat);  // seat
    p.fillRect(QRectF(x - 2, 211, 5, 38), QColor("#2c3e50"));  // post
    p.fillRect(QRectF(x - 20, 247, 44, 5), QColor("#2c3e50"));  // foot
}

void DrawBody(QPainter& p, const Person& who)
{
    const qreal x = who.head.x(), y = who.head.y();
    // Torso, neck and head.
    Fill(p, who.shirt, RoundRect(QRectF(x - 19, y + 17, 38, 62), 12));
    p.fillRect(QRectF(x - 5, y + 10, 10, 10), who.skin);
    Fill(p, who.skin, Ellipse(who.head, 14, 16));
    // Hair, swept to the side the person faces away from.
    QPainterPath hair;
    hair.moveTo(x - 15, y + 2);
    hair.cubicTo(x - 17, y - 22, x + 17, y - 22, x + 15, y + 2);
    hair.cubicTo(x + 8, y - 8, x - 8, y - 8, x - 15, y + 2);
    Fill(p, who.hair, hair);
    // Eyes and a smile, turned towards the side the person faces.
    const qreal look = who.facingRight ? 4 : -4;
    Fill(p, QColor("#2b2b2b"), Ellipse({x - 5 + look, y}, 1.8, 2.2));
    Fill(p, QColor("#2b2b2b"), Ellipse({x + 5 + look, y}, 1.8, 2.2));
    p.setPen(QPen(QColor("#8a4b3c"), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(x - 5 + look, y + 4, 10, 6), 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
}

void DrawArm(QPainter& p, const Person& who, QPointF shoulder, QPointF hand)
{
    p.setPen(QPen(who.shirt, 11, Qt::SolidLine, Qt::RoundCap));
    const QPointF elbow = (shoulder + hand) / 2 + QPointF(0, 10);
    p.drawLine(shoulder, elbow);
    p.drawLine(elbow, hand);
    p.setPen(Qt::NoPen);
    Fill(p, who.skin, Ellipse(hand, 5.5, 5));
}

void DrawTable(QPainter& p)
{
    Fill(p, QColor("#c28a4f"), Poly({{58, 176}, {292, 176}, {318, 204}, {32, 204}}));  // top
    p.fillRect(QRectF(32, 204, 286, 12), QColor("#8e5f31"));  // edge
    p.fillRect(QRectF(44, 216, 12, 58), QColor("#7a5129"));  // legs
    p.fillRect(QRectF(294, 216, 12, 58), QColor("#7a5129"));
}

void DrawThingsOnTable(QPainter& p)
{
    // A laptop in front of the person in the middle.
    Fill(p, QColor("#4a4f57"), Poly({{150, 160}, {198, 160}, {202, 188}, {146, 188}}));
    Fill(p, QColor("#9ec7e8"), Poly({{155, 164}, {193, 164}, {196, 184}, {152, 184}}));
    p.fillRect(QRectF(138, 188, 72, 5), QColor("#6b7079"));
    // A mug and a pile of folders.
    p.fillRect(QRectF(262, 178, 12, 14), QColor("#d9534f"));
    p.setPen(QPen(QColor("#d9534f"), 2.5));
    p.drawArc(QRectF(270, 181, 9, 8), -90 * 16, 180 * 16);
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(70, 186, 42, 6), QColor("#3d7ab8"));
    p.fillRect(QRectF(73, 181, 40, 5), QColor("#e8b53a"));
    p.fillRect(QRectF(69, 177, 41, 4), QColor("#5aa55a"));
}

void DrawSheet(QPainter& p)
{
    // The sheet handed across the table, tilted a little.
    p.save();
    p.translate(176, 147);
    p.rotate(-8);
    p.fillRect(QRectF(-15, -19, 30, 38), QColor("#b9b9b9"));
    p.fillRect(QRectF(-16, -20, 30, 38), QColor("#ffffff"));
    for (int i = 0; i < 6; ++i)
        p.fillRect(QRectF(-11, -14 + i * 5.5, i == 5 ? 12 : 20, 1.6), QColor("#7f8c9a"));
    p.restore();
}

void DrawMeeting(QPainter& p)
{
    DrawRoom(p);
    const Person left{{84, 112}, QColor("#f1c7a0"), QColor("#5a3825"), QColor("#2f6db5"), QColor("#2c3e50"), true};
    const Person middle{{174, 96}, QColor("#c98e63"), QColor("#1f1f1f"), QColor("#6d9c48"), QColor("#3b3b3b"), true};
    const Person right{{266, 112}, QColor("#f3d2b5"), QColor("#b8862f"), QColor("#c0504d"), QColor("#2c3e50"), false};

    DrawChair(p, left.head.x() - 6, true);
    DrawChair(p, right.head.x() + 6, false);
    // The person in the middle sits behind the table; the others at its ends.
    DrawBody(p, middle);
    DrawArm(p, middle, {158, 122}, {148, 176});
    DrawArm(p, middle, {190, 122}, {200, 176});
    DrawBody(p, left);
    DrawBody(p, right);
    DrawTable(p);
    DrawThingsOnTable(p);
    // The left one hands the sheet over; the right one reaches for it.
    DrawArm(p, left, {96, 134}, {160, 150});
    DrawArm(p, right, {254, 134}, {192, 146});
    DrawArm(p, left, {74, 136}, {96, 180});
    DrawSheet(p);
    Fill(p, left.skin, Ellipse({160, 150}, 5.5, 5));
    Fill(p, right.skin, Ellipse({192, 146}, 5.5, 5));
}

QImage DrawPicture()
{
    QImage image(kBitmapSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setClipRect(QRect(QPoint(0, 0), kDrawingSize));
    DrawMeeting(p);
    return image;
}

// A sheet of paper with a blue question mark: the documents to look up. In
// a 32 x 32 grid; packaging/icons/clipsdocs.svg draws the same shapes.
void PaintIcon(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.fillRect(QRectF(7, 3, 20, 27), QColor(0, 0, 0));
    p.fillRect(QRectF(5, 2, 20, 27), QColor(128, 128, 128));
    p.fillRect(QRectF(6, 3, 18, 25), QColor(255, 255, 255));
    for (int i = 0; i < 6; ++i)
        p.fillRect(QRectF(8, 6 + i * 3, i % 2 ? 10 : 14, 1), QColor(192, 192, 192));
    p.setBrush(QColor(0, 0, 255));
    p.setPen(QPen(QColor(0, 0, 128), 1));
    p.drawEllipse(QRectF(14, 14, 15, 15));
    p.setPen(QPen(QColor(255, 255, 0), 2));
    p.drawArc(QRectF(18, 16, 7, 6), -30 * 16, 210 * 16);
    p.drawLine(QPointF(22, 22), QPointF(21, 24));
    p.fillRect(QRectF(20, 26, 2, 2), QColor(255, 255, 0));
}

// The same icon drawn smoothly at a larger size, for the desktop's menus.
QImage DrawLargeIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    PaintIcon(p);
    return image;
}

QImage DrawIcon()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    PaintIcon(p);
    p.end();

    // The sixteen colours of the classic palette, the first one see-through.
    QList<QRgb> palette = {qRgba(0, 0, 0, 0),   qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),
                           qRgb(128, 128, 0),   qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128),
                           qRgb(192, 192, 192), qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),
                           qRgb(255, 255, 0),   qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(255, 255, 255)};
    QImage indexed(32, 32, QImage::Format_Indexed8);
    indexed.setColorTable(palette);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb c = image.pixel(x, y);
            int best = 0;
            if (qAlpha(c) >= 128) {
                int bestDistance = 1 << 30;
                for (int i = 1; i < palette.size(); ++i) {
                    const int dr = qRed(c) - qRed(palette[i]), dg = qGreen(c) - qGreen(palette[i]),
                              db = qBlue(c) - qBlue(palette[i]);
                    if (dr * dr + dg * dg + db * db < bestDistance) {
                        bestDistance = dr * dr + dg * dg + db * db;
                        best = i;
                    }
                }
            }
            indexed.setPixel(x, y, static_cast<uint>(best));
        }
    return indexed;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const bool ok = DrawPicture().save(folder + "/MEETING.bmp", "BMP") &&
                    DrawIcon().save(folder + "/MAINICON.png", "PNG") &&
                    DrawLargeIcon(48).save(folder + "/../packaging/icons/clipsdocs-48.png", "PNG");
    if (!ok)
        std::fprintf(stderr, "could not write the pictures to %s\n", qPrintable(folder));
    return ok ? 0 : 1;
}
