#pragma once

// A widget just made, with the settings forms give it in one line.
//
//   edtCodigo = panel->addEdit("COD_BAIRRO").readOnly().tag(3);

#include "Tag.h"

namespace ui {

template <typename W> class Made
{
public:
    explicit Made(W* widget) : m_widget(widget) {}

    Made& tag(int value)
    {
        setTag(m_widget, value);
        return *this;
    }
    Made& readOnly(bool on = true)
    {
        if constexpr (requires { m_widget->setReadOnly(on); })
            m_widget->setReadOnly(on);
        else
            m_widget->setEnabled(!on);
        return *this;
    }
    Made& upperCase(bool on = true)
    {
        m_widget->setUpperCase(on);
        return *this;
    }

    operator W*() const { return m_widget; }
    W* operator->() const { return m_widget; }

private:
    W* m_widget;
};

} // namespace ui
