#pragma once

#include <QWidget>

class QLabel;

namespace report {

// A small window telling which page a report is at while it is produced.
class StatusWindow : public QWidget
{
    Q_OBJECT
public:
    explicit StatusWindow(const QString& title, QWidget* parent = nullptr);
    QString text() const;

public slots:
    void setText(const QString& text);

private:
    QLabel* m_label;
};

} // namespace report
