#pragma once

// A tab widget that lays itself out again only when what its layout depends on has changed.
//
// QTabWidget answers every layout request (posted whenever any widget inside one of its pages asks
// for a new geometry, e.g. a label whose text changed) by placing its tab bar and pages again and
// repainting itself whole, pages included. Here a request is passed on only when the tab bar's or the
// pages' size hints, the tab bar's visibility or the widget's size differ from the last request it
// passed: otherwise the layout would come out the same and nothing needs painting again.
//
//   auto* pages = new ui::PageControl(this);
//   pages->addTab(form, "Cadastro");

#include <QTabWidget>

namespace ui {

class PageControl : public QTabWidget
{
    Q_OBJECT

public:
    explicit PageControl(QWidget* parent = nullptr);

protected:
    bool event(QEvent* e) override;

private:
    struct Layout
    {
        QSize size, barHint, barMinimum, pagesHint, pagesMinimum;
        bool barVisible = false;
        bool operator==(const Layout&) const = default;
    };
    Layout current() const;

    Layout m_laidOut;
    bool m_hasLayout = false;
};

} // namespace ui
