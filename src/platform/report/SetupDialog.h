#pragma once

#include "OutputSystem.h"

#include "platform/ui/Form.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QDialogButtonBox;

namespace report {

// Where a report goes this time: printer (which one, how many copies), preview, or a file, PDF or a
// web page (the formats listed by their names).
class SetupDialog : public ui::Form
{
    Q_OBJECT
public:
    SetupDialog(const OutputSystem::Texts& texts, OutputSystem::Destination destination,
                QWidget* parent = nullptr);

    OutputSystem::Destination destination() const;
    void setDestination(OutputSystem::Destination destination);
    QString printerName() const;
    void setPrinterName(const QString& name); // empty: the system's default
    int copies() const;
    QString fileName() const;
    void setFileName(const QString& fileName);
    OutputSystem::FileFormat fileFormat() const;
    void setFileFormat(OutputSystem::FileFormat format);

private:
    void browse();
    void updateState();

    const OutputSystem::Texts& m_texts;
    QRadioButton* m_printer;
    QRadioButton* m_preview;
    QRadioButton* m_file;
    QComboBox* m_printers;
    QSpinBox* m_copies;
    QLineEdit* m_fileName;
    QComboBox* m_format;
    QDialogButtonBox* m_buttons;
};

} // namespace report
