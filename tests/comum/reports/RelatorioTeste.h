#pragma once

// The report actions on a test database, as the program runs them after the login of company 1:
// the principal and action modules, the installation's report project, 20 item rows a form, and
// the output system writing PDF files (the invoice's printer prints into a file too).

#include "FormTest.h"
#include "PdfTools.h"

#include <QTemporaryDir>

namespace ui {
class Action;
}

class RelatorioTest : public FormTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the action and reads the PDF it wrote, a text a page ("" pages when it wrote none).
    QStringList imprime(ui::Action* Acao);
    // The file the output system writes into, and the one the invoice's printer prints into.
    QString pdf() const { return pasta.filePath("relatorio.pdf"); }
    QString impressora() const { return pasta.filePath("impressora.pdf"); }

    QTemporaryDir pasta;
};

// The lines of a page's text with their blanks folded, so a test reads them as a reader would.
QStringList linhas(const QString& Pagina);
