#pragma once

// An item of a form's menu ("&Auxiliares"): what its handler raises is reported where it ends (an
// abort silently); an item without a handler does nothing.
//
//   QMenu* auxiliares = addMenu("&Auxiliares");
//   ItemMenu(auxiliares, "&Cidade", [this] { AbreCidade(); });
//   ItemMenu(auxiliares, "Contas já pagas");

#include "platform/ui/Application.h"

#include <QMenu>
#include <functional>

inline QAction* ItemMenu(QMenu* Menu, const QString& Titulo, std::function<void()> Acao = {})
{
    QAction* item = Menu->addAction(Titulo);
    if (Acao)
        QObject::connect(item, &QAction::triggered, item,
                         [Acao = std::move(Acao)] { ui::Application::guard(Acao); });
    return item;
}
