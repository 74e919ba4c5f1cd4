#pragma once

// Registration forms of the tests, written as every registration form of the system is, over a
// small data module of shared datasets whose posts are written through to the database at once.

#include "FormTest.h"
#include "comum/DataModule.h"
#include "comum/forms/FCadastroPadrao.h"

class TDMTeste : public TDataModule
{
public:
    explicit TDMTeste(db::Connection& cn);

    data::SqlDataSet SdsBairro, SdsCidade, SdsUF, SdsComprador;
    data::Provider DspBairro{nullptr, "DspBairro"}, DspCidade{nullptr, "DspCidade"}, DspUF{nullptr, "DspUF"},
        DspComprador{nullptr, "DspComprador"};
    data::ClientDataSet CdsBairro{nullptr, "CdsBairro"}, CdsCidade{nullptr, "CdsCidade"},
        CdsUF{nullptr, "CdsUF"}, CdsComprador{nullptr, "CdsComprador"};
};

// BAIRRO: a read-only code numbered when the record starts, a required name.
class TF_TesteBairro : public TF_CadastroPadrao
{
public:
    explicit TF_TesteBairro(TDMTeste& dm);
    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtBairro;

protected:
    void FormShow() override;
    TDMTeste& m_dm;
};

// CIDADE: an editable code numbered at save when left empty, a required name and state, an edit of
// the state's code beside its lookup, and exit and key handlers of the form's own.
class TF_TesteCidade : public TF_CadastroPadrao
{
public:
    explicit TF_TesteCidade(TDMTeste& dm);
    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtNome;
    ui::DBLookupComboBox* cbxUF;
    ui::DBEdit* edtUF;
    ui::DBEdit* edtPopulacao;
    QAction* mnuEstado;
    int saidasUF = 0;
    int saidasPopulacao = 0;
    int teclasUF = 0;

protected:
    void FormShow() override;
    TDMTeste& m_dm;
};

// COMPRADOR: the company set by the form, a required situation, phone columns.
class TF_TesteComprador : public TF_CadastroPadrao
{
public:
    explicit TF_TesteComprador(TDMTeste& dm);
    ui::DBEdit* edtCodigo;
    ui::DBEdit* edtNome;
    ui::DBRadioGroup* rdgSituacao;
    ui::DBEdit* edtFone;
    ui::DBEdit* edtCelular;

protected:
    void FormShow() override;
    TDMTeste& m_dm;
};

// The form fixture with the principal module (the counter) and the test module on the test database.
class CadastroTest : public FormTest
{
protected:
    CadastroTest();
    ~CadastroTest() override;

    // The value of a counter row, 0 when there is none.
    int contador(const QString& nome);

    std::unique_ptr<TDMTeste> dm;
};
