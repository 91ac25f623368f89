#include "platform/qt/look/LabelTextGeometry.h"

#include <QLabel>
#include <QTextOption>

namespace {

// The label draws its text through the style, which breaks lines at line
// separators; a separator keeps each offset where it was.
QString LayoutText(QString text)
{
    text.replace(u'\n', QChar::LineSeparator);
    return text;
}

}  // namespace

LabelTextGeometry::LabelTextGeometry(const QLabel* label)
    : layout_(LayoutText(label->text()), label->font()), origin_(label->contentsRect().topLeft())
{
    const int margin = label->margin();
    const int indent = std::max(label->indent(), 0);
    origin_ += QPoint(margin + indent, margin);
    const int width = label->contentsRect().width() - 2 * margin - indent;

    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
    layout_.setTextOption(option);
    // Lines one under the other with the font's leading between them, as
    // the style draws them.
    const qreal leading = QFontMetricsF(label->font()).leading();
    qreal y = 0;
    layout_.beginLayout();
    for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height() + leading;
    }
    layout_.endLayout();
}

QRect LabelTextGeometry::CharacterRect(int offset) const
{
    const QTextLine line = layout_.lineForTextPosition(offset);
    if (!line.isValid())
        return {};
    const qreal left = line.cursorToX(offset);
    // A line break takes no room: a box one pixel wide where it is, so that a
    // line's box is no wider than the line drawn.
    const bool lineBreak = layout_.text().at(offset) == QChar::LineSeparator;
    const qreal right = lineBreak ? left + 1 : std::max(line.cursorToX(offset + 1), left + 1);
    const QRectF box(left, line.y(), right - left, line.height());
    return box.toAlignedRect().translated(origin_);
}

int LabelTextGeometry::OffsetAt(QPoint point) const
{
    const QPointF at = point - origin_;
    for (int i = 0; i < layout_.lineCount(); ++i) {
        const QTextLine line = layout_.lineAt(i);
        if (at.y() < line.y() || at.y() >= line.y() + line.height())
            continue;
        if (at.x() < 0 || at.x() >= line.naturalTextWidth() + 1)
            return -1;
        return line.xToCursor(at.x(), QTextLine::CursorOnCharacter);
    }
    return -1;
}

void LabelTextGeometry::LineAround(int offset, int* start, int* end) const
{
    const int n = int(layout_.text().size());
    QTextLine line = layout_.lineForTextPosition(std::clamp(offset, 0, n));
    if (!line.isValid() && layout_.lineCount() > 0)
        line = layout_.lineAt(layout_.lineCount() - 1);
    if (!line.isValid()) {
        *start = *end = 0;
        return;
    }
    *start = line.textStart();
    *end = std::min(n, line.textStart() + line.textLength());
}
