#pragma once

// Windows in reach: a window opens wholly inside its screen's free area (QScreen::availableGeometry,
// the screen less the desktop's panels), its frame and title bar included.
//
//   ui::centerOnScreen(window);        // the frame in the middle of the free area
//   ui::fitToScreen(window);           // as it is shown (ui::Form does it for every form)
//
// fitToScreen first gives a scrolled form area (a QScrollArea that lays out its contents) the room
// its contents ask for, so a form shows them without inner scroll bars where the screen allows, then
// bounds the window by the free area and moves it inside; it goes on doing so while those contents
// grow once the window is up. With scaleFonts, a form whose contents do not fit has its layout (its
// fonts, the sizes fixed on its controls, its margins and spacings) scaled down to the screen first.

#include <QMargins>

class QWidget;

namespace ui {

// The window's frame around its client area: what the window manager reports, or, before the
// window was first framed, the main window's frame, or a usual title bar.
QMargins frameMargins(const QWidget& window);
void centerOnScreen(QWidget& window);
void fitToScreen(QWidget& window, bool scaleFonts = false);

} // namespace ui
