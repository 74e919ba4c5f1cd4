/*
 * Binds a report band's items once, then renders them for each row. The constructor splits field
 * names, has Sources resolve each one against the default connection, parses computed expressions
 * and resolves their fields, and loads pictures. render then turns each item into a page element.
 * A BoundItem keeps a pointer into the Band, so the band has to outlive the bound band.
 */
#include "BoundBand.h"

#include "Error.h"
#include "Sources.h"
#include "ValueText.h"

namespace report {

namespace {

// "Connection.FIELD" or "FIELD".
FieldRef fieldRef(const QString& name)
{
    FieldRef ref;
    // The split is at the first dot, so "A.B.C" gives connection "A" and column "B.C"; without a
    // dot the connection stays empty.
    const qsizetype dot = name.indexOf('.');
    if (dot >= 0) {
        ref.connection = name.left(dot).trimmed();
        ref.column = name.mid(dot + 1).trimmed();
    } else {
        ref.column = name.trimmed();
    }
    return ref;
}

} // namespace

BoundBand::BoundBand(const Band& band, const QString& defaultConnection, Sources& sources) : m_band(&band)
{
    for (const Item& item : band.items) {
        BoundItem bound{&item, {}, nullptr, {}};
        switch (item.kind) {
        case ItemKind::Field:
            bound.field = fieldRef(item.text);
            sources.resolve(bound.field, defaultConnection);
            break;
        case ItemKind::Computed:
            bound.expression = std::make_unique<Expression>(item.text);
            // The expression hands out pointers to its own field references, so resolving them
            // changes them inside the expression.
            for (FieldRef* ref : bound.expression->fields())
                sources.resolve(*ref, defaultConnection);
            break;
        case ItemKind::Picture:
            // A missing or unreadable picture fails the run while binding, before any page is
            // drawn.
            if (!bound.picture.load(item.text))
                throw Error(QStringLiteral("Figura não encontrada ou ilegível: %1").arg(item.text));
            break;
        case ItemKind::Label:
        case ItemKind::Line:
        case ItemKind::Box:
            break;
        }
        // Moved, because the unique_ptr cannot be copied. The Expression stays on the heap, so
        // pointers from aggregates() remain valid.
        m_items.push_back(std::move(bound));
    }
}

QList<Expression*> BoundBand::aggregates()
{
    QList<Expression*> list;
    for (BoundItem& b : m_items)
        if (b.expression && b.expression->hasAggregates())
            list.append(b.expression.get());
    return list;
}

void BoundBand::render(Page& page, QPointF origin, const Sources& sources) const
{
    for (const BoundItem& b : m_items) {
        const Item& item = *b.item;
        const QRectF rect = item.rect.translated(origin);
        QString text;
        switch (item.kind) {
        case ItemKind::Label:
            text = item.text;
            break;
        case ItemKind::Field:
            // Without a format, the connection's own display text is used; with a format, the raw
            // value is formatted.
            text = item.format.isEmpty() ? sources.text(b.field)
                                         : valueText(sources.field(b.field), item.format);
            break;
        case ItemKind::Computed:
            text = valueText(b.expression->evaluate(sources), item.format);
            break;
        case ItemKind::Line:
            // The line runs corner to corner, so a rectangle with zero height draws a horizontal
            // line.
            page.elements.append(LineElement{QLineF(rect.topLeft(), rect.bottomRight()), item.pen});
            // Drawn items skip the text step below.
            continue;
        case ItemKind::Box:
            page.elements.append(BoxElement{rect, item.pen});
            continue;
        case ItemKind::Picture:
            page.elements.append(PictureElement{rect, b.picture});
            continue;
        }
        // Empty text adds no element, so a null field leaves nothing on the page. Alignment is
        // always pinned to the top, and word wrap is added when the item asks for it.
        if (!text.isEmpty())
            page.elements.append(TextElement{
                rect, text, item.font, int(item.align | Qt::AlignTop) | (item.wrap ? Qt::TextWordWrap : 0)});
    }
}

} // namespace report
