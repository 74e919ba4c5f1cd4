#pragma once

// Handlers for widget events without subclassing.
//
//   ui::onEnter(grpCliente, [this] { filtraClientes(); });   // focus comes into the group
//   ui::onExit(edtCodigo, [this] { checaCodigo(); });        // focus leaves the edit
//   ui::onKeyPress(cbxCidade, [this](QKeyEvent* e) { ... e->accept(); /* swallowed */ });
//   ui::onClick(btnGerar, [this] { Gerar(); });
//
// Enter and exit are about the widget and everything inside it: moving between two widgets of a
// group is neither. Key handlers run before the widget sees the key; accepting the event keeps it
// from the widget. What a click, enter or exit handler throws is reported where it ends (an abort
// silently), so it never crosses the widget's own code.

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
void onDoubleClick(QWidget* widget, std::function<void()> handler);

} // namespace ui
