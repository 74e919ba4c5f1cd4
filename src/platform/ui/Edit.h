#pragma once

// A one-line text edit with upper-case entry, a key filter and a password character. As in the
// value boxes of desktop programs, it selects its whole text when the focus comes to it by Tab, by a
// click that enters it or as its window opens, so typing replaces what it held. Text pasted or dropped goes
// through the typing rules as if typed.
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
    void focusInEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Before a typed key reaches the line edit (after upper-casing and the key filter): false
    // swallows it.
    virtual bool acceptKey(QKeyEvent*) { return true; }
    // Whether a character pasted or dropped may stay (typed keys go through acceptKey).
    virtual bool acceptsCharacter(QChar) const { return true; }
    // Whether the focus that has just come (the event given to focusInEvent) selects the whole text.
    bool selectsAllOn(const QFocusEvent* event) const;

private:
    void keepTypingRules(const QString& now);

    Typing m_typing;
    QString m_shown;          // the text before the change being made
    bool m_keyTyped = false;  // a typed key, already through the rules, is changing the text
    bool m_clickedIn = false; // the focus came by a click whose release has not come yet
    bool m_focusedSinceShown = false;
    bool m_openingFocus = false; // the focus that has just come is the first since the edit was shown
};

} // namespace ui
