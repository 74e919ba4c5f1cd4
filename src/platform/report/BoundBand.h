#pragma once

#include "Document.h"
#include "Expression.h"
#include "Layout.h"

#include <QImage>
#include <QList>
#include <memory>
#include <optional>
#include <vector>

namespace report {

class Sources;

// A band of one run: its expressions parsed, its fields pointed at their connections, its
// pictures loaded. Renders itself onto a page for the rows the sources show.
class BoundBand
{
public:
    BoundBand() = default;
    // Fields without a connection name read `defaultConnection`.
    BoundBand(const Band& band, const QString& defaultConnection, Sources& sources);

    bool isEmpty() const { return !m_band || m_band->isEmpty(); }
    double height() const { return m_band ? m_band->height : 0; }
    std::optional<double> top() const { return m_band ? m_band->top : std::nullopt; }
    // The expressions holding totals, for the engine to add rows to and to start over.
    QList<Expression*> aggregates();

    // Adds the band's elements with its top-left corner at `origin` (millimetres on the paper).
    void render(Page& page, QPointF origin, const Sources& sources) const;

private:
    struct BoundItem
    {
        const Item* item;
        FieldRef field;
        std::unique_ptr<Expression> expression;
        QImage picture;
    };
    const Band* m_band = nullptr;
    std::vector<BoundItem> m_items;
};

} // namespace report
