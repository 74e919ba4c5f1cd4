#pragma once

// A one-line text edit with upper-case entry, a key filter and a password character.
//
//   auto* edtSenha = new ui::Edit(panel);
//   edtSenha->setUpperCase(true);
//   edtSenha->setPasswordChar('#');

#include "Typing.h"

#include <QLineEdit>

namespace ui {

class Edit : public QLineEdit
{
    Q_OBJECT

public:
    explicit Edit(QWidget* parent = nullptr);

    bool upperCase() const { return m_typing.upperCase; }
    void setUpperCase(bool on) { m_typing.upperCase = on; }
    void setKeyFilter(KeyFilter filter) { m_typing.filter = std::move(filter); }
    // Shows every character as this one; a null character shows the text.
    void setPasswordChar(QChar c);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Before a typed key reaches the line edit (after upper-casing and the key filter): false
    // swallows it.
    virtual bool acceptKey(QKeyEvent*) { return true; }

private:
    Typing m_typing;
};

} // namespace ui
