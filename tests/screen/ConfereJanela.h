#pragma once

// What a person sees of a window on a screen: the faults that keep part of it out of reach or
// unreadable, one line each ("" when there are none).
//
//   for (const QString& falta : FaltasDaJanela(form, form.screen()->availableGeometry()))
//       ADD_FAILURE() << falta.toStdString();
//
// - the window, frame included, lies inside the screen's free area;
// - every visible control lies inside the window's visible area: inside each of its parents, or in
//   the contents of a scroll area, where scrolling brings it into view; no tool bar hides a command
//   behind its extension button; a form's scrolled area scrolls only where the screen has no more
//   room for the window;
// - no text of a label, button, group box, tab or combo box is cut: it fits the width it is drawn in;
//   an edit's value wider than its box shows its beginning;
// - in every grid, no column title and no cell of the rows in sight is cut: the text's advance fits the
//   section's width less its margins (a column as wide as the grid itself has no more room to give);
// - the window's navigation is in sight without scrolling: every tab bar and every push button lies
//   wholly inside the visible part of each of its parents (a scroll area shows it at its first
//   position);
// - every character of every visible text (labels, buttons, group titles, tabs, edits, combo boxes,
//   menu bars, the titles and visible cells of grids) is drawable by the font that draws it.

#include <QRect>
#include <QStringList>

class QWidget;

QStringList FaltasDaJanela(QWidget& Janela, const QRect& AreaLivre);
