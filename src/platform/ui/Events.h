#pragma once

// Handlers for widget events without subclassing.
//
//   ui::onEnter(grpCliente, [this] { filtraClientes(); });   // focus comes into the group
//   ui::onExit(edtCodigo, [this] { checaCodigo(); });        // focus leaves the edit
//   ui::onKeyPress(cbxCidade, [this](QKeyEvent* e) { ... e->accept(); /* swallowed */ });
//   ui::onClick(btnGerar, [this] { Gerar(); });
//   ui::onClick(edtData, [this] { hoje(); });                // a left click on any widget
//
//   ui::setOnExit(edtUF, [this] { checaUF(); });               // the edit's own exit handler,
//   ui::setOnExit(edtUF, [this] { EditLookupExit(); });        // replaced,
//   ui::setOnExit(edtUF, nullptr);                             // removed
//   ui::setOnKeyPress(cbxUF, [this](QKeyEvent* e) { ... });    // the same for keys
//
// Enter and exit are about the widget and everything inside it: moving between two widgets of a
// group is neither, and so is the focus going to another window and coming back. Key handlers run before the
// widget sees the key; accepting the event keeps it from the widget. What a click, enter or exit handler
// throws is reported where it ends (an abort silently), so it never crosses the widget's own code.
//
// The on... functions add a handler for good, beside any other. A widget also has one handler of its
// own for exit and for key press, as a form's design gives it: setOnExit and setOnKeyPress set it,
// replacing the one set before (an empty handler removes it); added handlers run beside it.

#include <QAbstractButton>
#include <QKeyEvent>
#include <QWidget>
#include <functional>

namespace ui {

void onEnter(QWidget* widget, std::function<void()> handler);
void onExit(QWidget* widget, std::function<void()> handler);
void onKeyPress(QWidget* widget, std::function<void(QKeyEvent*)> handler);
void onKeyRelease(QWidget* widget, std::function<void(QKeyEvent*)> handler);
void onClick(QAbstractButton* button, std::function<void()> handler);
// A left button pressed and released on the widget (an edit, a label); the widget still handles the
// mouse as it does.
void onClick(QWidget* widget, std::function<void()> handler);
void setOnExit(QWidget* widget, std::function<void()> handler);
void setOnKeyPress(QWidget* widget, std::function<void(QKeyEvent*)> handler);
void onDoubleClick(QWidget* widget, std::function<void()> handler);

} // namespace ui
