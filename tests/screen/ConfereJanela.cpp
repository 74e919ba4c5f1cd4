/*
 * Checks a shown window for layout faults and returns each fault as one line of text.
 * FaltasDaJanela first tests the window's frame against the free screen area. It then walks every
 * visible descendant that is not a window and asks the helpers about each one: placement in its
 * parent, zero size, needless scrolling, hidden tool bar commands, cut texts, cut grid titles and
 * cells, and tab bars or push buttons out of sight. All the helpers append to one shared list,
 * except TextosDesenhados, which only gathers the texts each control draws together with their
 * fonts, and every character of those texts is checked against its font once the walk ends. Only
 * visible widgets are measured, so the window must be shown and laid out before the call.
 */
#include "ConfereJanela.h"

#include "platform/ui/DBGrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

namespace {

// A control as the fault names it: its class and its text or name.
QString Nome(const QWidget* w)
{
    // The text comes from the label, button or group box caption; an unnamed grid is named by its
    // first three visible column titles joined with '|'; otherwise, or when that text is empty,
    // the object name is used. An empty label named x gives "QLabel 'x'", and any text is cut to
    // 40 characters.
    QString texto;
    if (auto* l = qobject_cast<const QLabel*>(w))
        texto = l->text();
    else if (auto* b = qobject_cast<const QAbstractButton*>(w))
        texto = b->text();
    else if (auto* g = qobject_cast<const QGroupBox*>(w))
        texto = g->title();
    else if (auto* v = qobject_cast<const QTableView*>(w); v && v->model() && w->objectName().isEmpty()) {
        // A grid by its first titles.
        QStringList titulos;
        for (int c = 0; c < v->model()->columnCount() && titulos.size() < 3; ++c)
            if (!v->isColumnHidden(c))
                titulos << v->model()->headerData(c, Qt::Horizontal).toString();
        texto = titulos.join(u'|');
    }
    if (texto.isEmpty())
        texto = w->objectName();
    return QStringLiteral("%1 '%2'").arg(QString::fromLatin1(w->metaObject()->className()), texto.left(40));
}

// The text a control draws for a caption with a '&' accelerator.
QString SemAtalho(QString texto)
{
    // "&&" stands for a literal ampersand, so it is parked as \x01 while single '&' accelerator
    // marks are removed, then restored: "Sa&ve && Exit" becomes "Save & Exit".
    texto.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    texto.remove(u'&');
    return texto.replace(u'\x01', u'&');
}

// A multi-line text needs the width of its widest line, not of the whole string: "a\nbcd" measures
// as "bcd".
int Largura(const QFontMetrics& fm, const QString& texto)
{
    int largura = 0;
    for (const QString& linha : texto.split(u'\n'))
        largura = std::max(largura, fm.horizontalAdvance(linha));
    return largura;
}

// Whether the widget sits in what a scroll area scrolls: scrolling brings it into view.
bool Rolavel(const QWidget* pai)
{
    // True only when pai is the viewport of a scroll area; widgets inside a viewport may lie
    // beyond its edges, so they are not reported as outside their parent. A null pai gives false.
    auto* area = qobject_cast<const QAbstractScrollArea*>(pai ? pai->parentWidget() : nullptr);
    return area && area->viewport() == pai;
}

// A label counts as a control only when it has text; these are the widgets reported when squeezed
// to zero width or height.
bool Controle(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w))
        return !l->text().isEmpty();
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w);
}

// The width a button's text and icon need beside what its style draws around them, and the width
// the style gives them; {0, 0} when the control is not a captioned button.
std::pair<int, int> LarguraDoBotao(const QAbstractButton* b)
{
    // The accelerator '&' is not drawn, so it is left out of the width.
    const QString texto = SemAtalho(b->text());
    if (texto.isEmpty())
        return {0, 0};
    // A tool button is judged by its size hint against its actual width; an icon-only one shows no
    // text and is never reported.
    if (auto* t = qobject_cast<const QToolButton*>(b))
        return t->toolButtonStyle() == Qt::ToolButtonIconOnly ? std::pair{0, 0}
                                                              : std::pair{t->sizeHint().width(), t->width()};
    // The option is filled like the button's own paint, so subElementRect gives the room the style
    // leaves for text and icon.
    QStyleOptionButton opcao;
    opcao.initFrom(b);
    opcao.text = texto;
    opcao.icon = b->icon();
    opcao.iconSize = b->iconSize();
    QStyle::SubElement parte = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(b))
        parte = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(b))
        parte = QStyle::SE_RadioButtonContents;
    else if (!qobject_cast<const QPushButton*>(b))
        return {0, 0};
    // The icon takes its width plus a 4 px gap, so a 16 px icon adds 20 px to the text's width.
    const int icone = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
    return {Largura(b->fontMetrics(), texto) + icone, b->style()->subElementRect(parte, &opcao, b).width()};
}

// The faults of texts cut in a control.
void TextosCortados(const QWidget* w, QStringList& faltas)
{
    // Strictly greater: a text needing exactly the room it has still fits.
    auto corta = [&](int precisa, int tem) {
        if (precisa > tem)
            faltas << QStringLiteral("%1: text cut (%2 px in %3 px)").arg(Nome(w)).arg(precisa).arg(tem);
    };
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        // Rich text is skipped, since measuring the raw markup with font metrics would not give
        // its drawn width.
        if (l->text().isEmpty() || l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text()))
            return;
        if (l->wordWrap()) {
            // A wrapping label is cut in height, not width: the height it needs at its current
            // width is compared with the height it has.
            if (l->heightForWidth(l->width()) > l->height())
                faltas << QStringLiteral("%1: wrapped text cut (%2 px high in %3 px)")
                              .arg(Nome(w))
                              .arg(l->heightForWidth(l->width()))
                              .arg(l->height());
            return;
        }
        // The '&' is taken out only when the label has a buddy; without one the label draws the
        // ampersand as text.
        const QString texto = l->buddy() ? SemAtalho(l->text()) : l->text();
        // The margin is taken off both sides of the contents rectangle.
        corta(Largura(l->fontMetrics(), texto), l->contentsRect().width() - 2 * l->margin());
    } else if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
        const auto [precisa, tem] = LarguraDoBotao(b);
        corta(precisa, tem);
    } else if (auto* e = qobject_cast<const QLineEdit*>(w)) {
        // A value wider than its box shows its beginning while the user is elsewhere.
        if (!e->hasFocus() && e->cursorPosition() > 0 &&
            e->fontMetrics().horizontalAdvance(e->displayText()) > e->contentsRect().width())
            faltas << QStringLiteral("%1: shows the end of its text '%2'").arg(Nome(w), e->displayText());
    } else if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        if (g->title().isEmpty())
            return;
        QStyleOptionGroupBox opcao;
        opcao.initFrom(g);
        opcao.text = SemAtalho(g->title());
        opcao.textAlignment = g->alignment();
        opcao.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        // The style's label rectangle places the title at the box's alignment; its right edge plus
        // one is where the title ends, and it must not pass the box's width.
        const QRect titulo =
            g->style()->subControlRect(QStyle::CC_GroupBox, &opcao, QStyle::SC_GroupBoxLabel, g);
        corta(titulo.right() + 1, g->width());
    } else if (auto* c = qobject_cast<const QComboBox*>(w)) {
        // Editable combo boxes are skipped, as are empty ones.
        if (c->currentText().isEmpty() || c->isEditable())
            return;
        QStyleOptionComboBox opcao;
        opcao.initFrom(c);
        opcao.currentText = c->currentText();
        opcao.editable = false;
        opcao.frame = c->hasFrame();
        // Only the edit field is measured, not the room the arrow takes.
        const QRect campo =
            c->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, c);
        corta(Largura(c->fontMetrics(), c->currentText()), campo.width());
    } else if (auto* t = qobject_cast<const QTabBar*>(w)) {
        for (int i = 0; i < t->count(); ++i)
            if (t->isTabVisible(i) && !t->tabText(i).isEmpty()) {
                // A tab lying partly beyond its bar is reported apart from its text being cut; the
                // text's room is the tab's width less the horizontal space the style pads it with.
                if (!t->rect().contains(t->tabRect(i)))
                    faltas << QStringLiteral("%1: tab '%2' out of its bar").arg(Nome(w), t->tabText(i));
                corta(Largura(t->fontMetrics(), SemAtalho(t->tabText(i))),
                      t->tabRect(i).width() -
                          t->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, t));
            }
    }
}

// Each text a control draws, with the font it draws it in.
void TextosDesenhados(const QWidget* w, QList<std::pair<QString, QFont>>& textos)
{
    auto texto = [&](const QString& t) {
        // Empty texts are not gathered, so they never reach the glyph check.
        if (!t.isEmpty())
            textos.append({t, w->font()});
    };
    // Rich text is reduced to its plain text, so markup characters are not checked for glyphs.
    if (auto* l = qobject_cast<const QLabel*>(w))
        texto(Qt::mightBeRichText(l->text()) ? QTextDocumentFragment::fromHtml(l->text()).toPlainText()
                                             : l->text());
    else if (auto* b = qobject_cast<const QAbstractButton*>(w))
        texto(SemAtalho(b->text()));
    else if (auto* g = qobject_cast<const QGroupBox*>(w))
        texto(SemAtalho(g->title()));
    else if (auto* e = qobject_cast<const QLineEdit*>(w))
        texto(e->text().isEmpty() ? e->placeholderText() : e->displayText());
    else if (auto* c = qobject_cast<const QComboBox*>(w))
        texto(c->currentText());
    else if (auto* t = qobject_cast<const QTabBar*>(w))
        for (int i = 0; i < t->count(); ++i)
            texto(SemAtalho(t->tabText(i)));
    else if (auto* m = qobject_cast<const QMenuBar*>(w))
        for (const QAction* a : m->actions())
            texto(SemAtalho(a->text()));
    else if (auto* v = qobject_cast<const QTableView*>(w); v && v->model()) {
        const QAbstractItemModel* modelo = v->model();
        // Only rows in sight are read. rowAt gives -1 past the rows, so an empty view starts at 0,
        // and when the rows end above the viewport's bottom the last model row is used. With 3
        // rows that all fit, the range is 0 to 2; with none, 0 to -1, which reads no rows.
        const int primeira = std::max(v->rowAt(0), 0);
        int ultima = v->rowAt(v->viewport()->height() - 1);
        if (ultima < 0)
            ultima = modelo->rowCount() - 1;
        for (int c = 0; c < modelo->columnCount(); ++c) {
            if (v->isColumnHidden(c))
                continue;
            // Titles are gathered in the header's font rather than the grid's.
            textos.append({modelo->headerData(c, Qt::Horizontal).toString(), v->horizontalHeader()->font()});
            for (int r = primeira; r <= ultima; ++r)
                texto(modelo->index(r, c).data().toString());
        }
        // Row titles count only while the vertical header is shown.
        for (int r = primeira; r <= ultima && v->verticalHeader()->isVisible(); ++r)
            textos.append({modelo->headerData(r, Qt::Vertical).toString(), v->verticalHeader()->font()});
    }
}

// The font a grid's cell of the model's row and column is drawn in, and how far from the cell's left
// edge its text starts (-1: where the style puts it, inside the cell's margins).
std::pair<QFont, int> FonteDaCelula(const QTableView* v, const QModelIndex& i)
{
    QFont fonte = v->font();
    // A font set by the model is completed from the grid's font for whatever the model leaves
    // unset.
    if (const QVariant f = i.data(Qt::FontRole); f.canConvert<QFont>())
        fonte = f.value<QFont>().resolve(v->font());
    auto* grade = qobject_cast<const ui::DBGrid*>(v);
    // Without a DBGrid cell style, the style's default margins apply, marked by -1.
    if (!grade || !grade->cellStyle())
        return {fonte, -1};
    const ui::GridColumn coluna = grade->column(i.column());
    // The cell style callback gets the cell's row, column, column definition, selection state,
    // font and data set, and the result is whatever font and textIndent it leaves behind.
    ui::CellStyle estilo;
    estilo.row = i.row();
    estilo.column = i.column();
    estilo.gridColumn = &coluna;
    estilo.selected = v->selectionModel() && v->selectionModel()->isSelected(i);
    estilo.font = fonte;
    estilo.dataSet = grade->dataSet();
    grade->cellStyle()(estilo);
    return {estilo.font, estilo.textIndent};
}

// The titles and the cells of the rows in sight that do not fit their columns.
void GradeCortada(const QTableView* v, QStringList& faltas)
{
    const QAbstractItemModel* modelo = v->model();
    if (!modelo)
        return;
    const QHeaderView* titulos = v->horizontalHeader();
    // Same rows in sight as TextosDesenhados reads.
    const int primeira = std::max(v->rowAt(0), 0);
    int ultima = v->rowAt(v->viewport()->height() - 1);
    if (ultima < 0)
        ultima = modelo->rowCount() - 1;
    // Without an indent, each side of a cell loses the focus frame margin plus one pixel. With a
    // margin of 2, a 100 px column with its grid line shown leaves 100 - 6 - 1 = 93 px.
    const int margem = v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
    const QString grade = Nome(v);
    for (int c = 0; c < modelo->columnCount(); ++c) {
        if (v->isColumnHidden(c))
            continue;
        const int largura = v->columnWidth(c);
        // A column as wide as the grid has no more room: its texts are cut where they must be.
        if (largura >= v->viewport()->width())
            continue;
        const QString titulo = modelo->headerData(c, Qt::Horizontal).toString();
        if (titulos->isVisible() && !titulo.isEmpty()) {
            QFont fonte = titulos->font();
            if (const QVariant f = modelo->headerData(c, Qt::Horizontal, Qt::FontRole); f.canConvert<QFont>())
                fonte = f.value<QFont>().resolve(titulos->font());
            QStyleOptionHeader opcao;
            opcao.initFrom(titulos);
            opcao.state |= QStyle::State_Horizontal;
            // The header option is sized to this column alone, with its sort indicator when the
            // column is the sorted one, so the label rectangle is the room this title really has.
            opcao.rect = QRect(0, 0, largura, titulos->height());
            opcao.section = c;
            opcao.text = titulo;
            opcao.fontMetrics = QFontMetrics(fonte);
            if (titulos->isSortIndicatorShown() && titulos->sortIndicatorSection() == c)
                opcao.sortIndicator = titulos->sortIndicatorOrder() == Qt::AscendingOrder
                                          ? QStyleOptionHeader::SortDown
                                          : QStyleOptionHeader::SortUp;
            // The advance to the fraction of a pixel: a title or cell passing its room by less is cut.
            const int tem = titulos->style()->subElementRect(QStyle::SE_HeaderLabel, &opcao, titulos).width();
            const qreal precisa = QFontMetricsF(fonte).horizontalAdvance(titulo);
            if (precisa > tem)
                faltas << QStringLiteral("%1: title '%2' cut (%3 px in %4 px)")
                              .arg(grade, titulo)
                              .arg(precisa)
                              .arg(tem);
        }
        for (int r = primeira; r <= ultima; ++r) {
            const QModelIndex i = modelo->index(r, c);
            const QString texto = i.data(Qt::DisplayRole).toString();
            if (texto.isEmpty())
                continue;
            // A cell's own indent replaces both margins: indent 4 in an 80 px column with the grid
            // shown leaves 80 - 4 - 1 = 75 px.
            const auto [fonte, recuo] = FonteDaCelula(v, i);
            // A cell is drawn beside its grid line.
            const int tem = (recuo >= 0 ? largura - recuo : largura - 2 * margem) - (v->showGrid() ? 1 : 0);
            const qreal precisa = QFontMetricsF(fonte).horizontalAdvance(texto);
            if (precisa > tem)
                faltas << QStringLiteral("%1: cell '%2' of column '%3' cut (%4 px in %5 px)")
                              .arg(grade, texto.left(40), titulo)
                              .arg(precisa)
                              .arg(tem);
        }
    }
}

// A tab bar or push button that shows only once the user scrolls (or not at all): the part of it
// that each of its parents, up to the window, shows.
void ForaDeVista(QWidget& Janela, const QWidget* w, QStringList& faltas)
{
    // The widget's rectangle is moved into each ancestor's coordinates in turn and clipped by that
    // ancestor, stopping at the window. An 80x24 button hanging 10 px below its parent ends as
    // 80x14 seen.
    QRect visto = w->rect();
    for (const QWidget* filho = w; filho != &Janela && filho->parentWidget(); filho = filho->parentWidget()) {
        visto.translate(filho->pos());
        visto &= filho->parentWidget()->rect();
    }
    if (visto.size() != w->size())
        faltas << QStringLiteral("%1 out of sight without scrolling (%2x%3 of %4x%5 seen)")
                      .arg(Nome(w))
                      .arg(visto.width())
                      .arg(visto.height())
                      .arg(w->width())
                      .arg(w->height());
}

} // namespace

QStringList FaltasDaJanela(QWidget& Janela, const QRect& AreaLivre)
{
    QStringList faltas;
    // The frame is used, not the client area, so the title bar and borders must fit in the free
    // area too.
    if (!AreaLivre.contains(Janela.frameGeometry()))
        faltas << QStringLiteral("window %1,%2 %3x%4 (frame) outside the free area %5x%6")
                      .arg(Janela.frameGeometry().x())
                      .arg(Janela.frameGeometry().y())
                      .arg(Janela.frameGeometry().width())
                      .arg(Janela.frameGeometry().height())
                      .arg(AreaLivre.width())
                      .arg(AreaLivre.height());

    QList<std::pair<QString, QFont>> textos;
    // findChildren is recursive, so every descendant of the window is visited, not only its direct
    // children.
    for (QWidget* w : Janela.findChildren<QWidget*>()) {
        // Hidden widgets, and widgets that are windows of their own, such as dialogs and popups,
        // are skipped.
        if (!w->isVisible() || w->isWindow())
            continue;
        QWidget* pai = w->parentWidget();
        // The widget is not a window, so it has a parent. Children of a scroll area's viewport are
        // not held to its edges.
        if (!Rolavel(pai) && !pai->rect().contains(w->geometry()))
            faltas << QStringLiteral("%1 at %2,%3 %4x%5 outside its parent %6 (%7x%8)")
                          .arg(Nome(w))
                          .arg(w->x())
                          .arg(w->y())
                          .arg(w->width())
                          .arg(w->height())
                          .arg(Nome(pai))
                          .arg(pai->width())
                          .arg(pai->height());
        if (Controle(w) && (w->width() <= 0 || w->height() <= 0))
            faltas << QStringLiteral("%1 squeezed to nothing").arg(Nome(w));
        // A form's scrolled area scrolls only where the screen has no more room for the window.
        if (auto* area = qobject_cast<QScrollArea*>(w); area && area->widgetResizable()) {
            if (area->verticalScrollBar()->isVisible() &&
                Janela.frameGeometry().height() < AreaLivre.height())
                faltas << QStringLiteral("%1 scrolls down though the screen has room").arg(Nome(w));
            if (area->horizontalScrollBar()->isVisible() &&
                Janela.frameGeometry().width() < AreaLivre.width())
                faltas << QStringLiteral("%1 scrolls sideways though the screen has room").arg(Nome(w));
        }
        // A visible action that has no visible widget in the bar sits in the bar's extension menu.
        if (auto* barra = qobject_cast<QToolBar*>(w))
            for (QAction* a : barra->actions())
                if (!a->isSeparator() && a->isVisible() &&
                    !(barra->widgetForAction(a) && barra->widgetForAction(a)->isVisible()))
                    faltas << QStringLiteral("tool bar command '%1' hidden behind its extension")
                                  .arg(SemAtalho(a->text()));
        TextosCortados(w, faltas);
        TextosDesenhados(w, textos);
        if (auto* v = qobject_cast<QTableView*>(w))
            GradeCortada(v, faltas);
        // Descendants of a child window are visited too, but only this window's own tab bars and
        // push buttons are clipped against it.
        if ((qobject_cast<QTabBar*>(w) || qobject_cast<QPushButton*>(w)) && w->window() == &Janela)
            ForaDeVista(Janela, w, faltas);
    }
    for (const auto& [texto, fonte] : textos) {
        const QFontMetrics fm(fonte);
        // Control characters below 0x20 and spaces are not checked. A character the font lacks is
        // reported with its code in four hex digits, as in U+00e2.
        for (const char32_t c : texto.toUcs4())
            if (c >= 0x20 && !QChar::isSpace(c) && !fm.inFontUcs4(c))
                faltas << QStringLiteral("'%1' (U+%2) in '%3' not drawable by %4")
                              .arg(QString::fromUcs4(&c, 1))
                              .arg(uint(c), 4, 16, QChar(u'0'))
                              .arg(texto.left(40), fonte.family());
    }
    // The same fault can come more than once, such as two grid cells with the same text missing
    // the same glyph.
    faltas.removeDuplicates();
    return faltas;
}
