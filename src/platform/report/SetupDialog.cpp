/*
 * Lets the user send a report to a printer, to the preview or to a file, with the printer, the
 * number of copies, the file name and the file format. The radio buttons and the file name feed
 * updateState, which enables only the fields of the chosen destination and holds the OK button
 * back while a file destination has no name. The setters load the starting values and the getters
 * read the choices, each straight from its widget.
 */
#include "SetupDialog.h"

#include "platform/ui/Dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace report {

SetupDialog::SetupDialog(const OutputSystem::Texts& texts, OutputSystem::Destination destination,
                         QWidget* parent)
    : ui::Form(parent), m_texts(texts), m_printer(new QRadioButton(tr("Impressora"), this)),
      m_preview(new QRadioButton(tr("Prévia"), this)), m_file(new QRadioButton(tr("Arquivo"), this)),
      m_printers(new QComboBox(this)), m_copies(new QSpinBox(this)), m_fileName(new QLineEdit(this)),
      m_format(new QComboBox(this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setWindowTitle(texts.setupTitle);
    m_printers->addItems(QPrinterInfo::availablePrinterNames());
    // When the default printer name is not in the list, the combo keeps its first item selected.
    m_printers->setCurrentText(QPrinterInfo::defaultPrinterName());
    m_copies->setRange(1, 999);
    // Each format entry stores its enum value as item data, which fileFormat reads back.
    m_format->addItem(texts.pdfName, int(OutputSystem::FileFormat::Pdf));
    m_format->addItem(texts.htmlName, int(OutputSystem::FileFormat::Html));
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    m_buttons->button(QDialogButtonBox::Cancel)->setText(tr("Cancelar"));

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_fileName);
    fileRow->addWidget(browse);
    auto* form = new QFormLayout(this);
    form->addRow(m_printer, m_printers);
    form->addRow(tr("Cópias"), m_copies);
    form->addRow(m_preview);
    form->addRow(m_file, fileRow);
    form->addRow(tr("Formato"), m_format);
    form->addRow(m_buttons);

    connect(browse, &QPushButton::clicked, this, &SetupDialog::browse);
    connect(m_buttons, &QDialogButtonBox::accepted, this, [this] { setModalResult(ui::ModalResult::Ok); });
    connect(m_buttons, &QDialogButtonBox::rejected, this,
            [this] { setModalResult(ui::ModalResult::Cancel); });
    // toggled fires for the button being unchecked as well as the one being checked; updateState
    // reads the current state each time, so the order of the two calls does not matter.
    for (QRadioButton* b : {m_printer, m_preview, m_file})
        connect(b, &QRadioButton::toggled, this, &SetupDialog::updateState);
    connect(m_fileName, &QLineEdit::textChanged, this, &SetupDialog::updateState);
    // Runs after the connections are made. setDestination calls updateState itself, so the widgets
    // are right even when no toggle fires.
    setDestination(destination);
}

OutputSystem::Destination SetupDialog::destination() const
{
    if (m_printer->isChecked())
        return OutputSystem::Destination::Printer;
    // With no button checked the destination reads as Preview.
    return m_file->isChecked() ? OutputSystem::Destination::File : OutputSystem::Destination::Preview;
}

void SetupDialog::setDestination(OutputSystem::Destination destination)
{
    switch (destination) {
    case OutputSystem::Destination::Printer:
        m_printer->setChecked(true);
        break;
    case OutputSystem::Destination::Preview:
        m_preview->setChecked(true);
        break;
    case OutputSystem::Destination::File:
        m_file->setChecked(true);
        break;
    }
    updateState();
}

OutputSystem::FileFormat SetupDialog::fileFormat() const
{
    return OutputSystem::FileFormat(m_format->currentData().toInt());
}

void SetupDialog::setFileFormat(OutputSystem::FileFormat format)
{
    // findData gives -1 for a format with no entry, which clears the selection.
    m_format->setCurrentIndex(m_format->findData(int(format)));
}

QString SetupDialog::printerName() const
{
    return m_printers->currentText();
}

void SetupDialog::setPrinterName(const QString& name)
{
    // An empty name keeps the printer already selected, the default one at first.
    if (!name.isEmpty())
        m_printers->setCurrentText(name);
}

int SetupDialog::copies() const
{
    return m_copies->value();
}

QString SetupDialog::fileName() const
{
    // Trimmed, so a name made only of spaces counts as empty for the OK button.
    return m_fileName->text().trimmed();
}

void SetupDialog::setFileName(const QString& fileName)
{
    m_fileName->setText(fileName);
}

void SetupDialog::browse()
{
    // The file dialog starts from the current name and the chosen format; cancelling leaves the
    // name as it was.
    const QString name = ui::saveFileName(OutputSystem::fileRequest(m_texts, fileFormat(), fileName()));
    if (!name.isEmpty())
        setFileName(name);
}

void SetupDialog::updateState()
{
    const OutputSystem::Destination d = destination();
    // Printer name and copies apply only to the printer; file name and format only to a file.
    m_printers->setEnabled(d == OutputSystem::Destination::Printer);
    m_copies->setEnabled(d == OutputSystem::Destination::Printer);
    m_fileName->setEnabled(d == OutputSystem::Destination::File);
    m_format->setEnabled(d == OutputSystem::Destination::File);
    // A file destination needs its file.
    m_buttons->button(QDialogButtonBox::Ok)
        ->setEnabled(d != OutputSystem::Destination::File || !fileName().isEmpty());
}

} // namespace report
