#pragma once

// The master-data forms on a test database, with what the program's start-up sets up: the principal
// module connected, the action module, the master-data and financial modules hooked (every post
// applied at once and audited, a refusal undone and shown), a logged user of company 1 and the pt-BR
// formats.

#include "FormTest.h"
#include "ServidorTeste.h"
#include "platform/data/DataSet.h"
#include "platform/ui/DBLookupComboBox.h"

#include <QAbstractButton>
#include <memory>

namespace ui {
class Action;
}

// An action and the form it opens: its class and caption.
struct AcaoForm
{
    ui::Action* acao;
    const char* classe;
    const char* titulo;
};

class CadastrosTest : public FormTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The principal connection and the test's own queries (db) reach the test's database through a
    // private Firebird server, as an office's workstations work; the principal connection gives up on
    // a server silent for two seconds (ResponseTimeout). Called by a fixture's constructor.
    void NoServidor();
    std::unique_ptr<ServidorTeste> servidor;

    // The last number counter key Nome of company 1 gave.
    int contador(const QString& Nome);
    // Audit rows of the action on the provider, and audit rows in all.
    int auditados(const QString& Acao, const QString& Provider);
    int auditados() { return db.count("LOG_DADOS"); }
    // Each action opens its form modally, with its caption.
    template <std::size_t N> void abreCadaForm(const AcaoForm (&casos)[N])
    {
        for (const AcaoForm& c : casos)
            abreForm(c);
    }
    void abreForm(const AcaoForm& caso);

    // A required value: its field, a value to give it, the message a save without it shows.
    struct Obrigatorio
    {
        QString campo;
        db::Value valor;
        QString mensagem;
    };
    // With every one of them emptied, each save names the first still missing (in the list's order)
    // and keeps the row as it is; the value is then given; at the end the save goes through.
    void exigeEmOrdem(QWidget& Form, data::DataSet& Dados, const QList<Obrigatorio>& Campos);
};

// The master-data forms on a private server.
class CadastrosNoServidorTest : public CadastrosTest
{
protected:
    CadastrosNoServidorTest() { NoServidor(); }
};

// The user selects all the edit holds (Ctrl+A) and types the text over it; an empty text erases it.
void digitaSobre(QWidget* edit, const QString& texto);
// The user tabs into a masked edit (the cursor on the mask's first blank) and types the text.
void digitaComMascara(QWidget* edit, const QString& texto);
// The user marks an item of a radio group (on the button's circle).
void marca(QWidget* grupo, int item);
// The user chooses the row of a lookup combo that shows the text.
void escolhe(ui::DBLookupComboBox* combo, const QString& texto);
// The user clicks a check box on its box.
void marca(QAbstractButton* caixa);
