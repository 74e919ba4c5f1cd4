/*
 * Builds a form that registers a carrier's freight bill as a payable. It has two columns: five
 * captions each followed by a value label, four captions with nothing beside them, and two edit
 * boxes. The navigator can only post or cancel, through a data source that has no dataset.
 * ShowFreteEntrada keeps a single instance and reuses it on every call.
 */
#include "FFreteEntrada.h"

#include "U_DMEntrada.h"
#include "masterdata/U_DMCadastro.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/Tag.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>

std::unique_ptr<TF_FreteEntrada> F_FreteEntrada;

TF_FreteEntrada::TF_FreteEntrada(QWidget* parent) : TF_CadastroPadrao(parent)
{
    setWindowTitle("Z.V.K. - [Cadastro no Contas a pagar de conhecimento de frete]");
    dsEmpresa = source(DMCadastro->CdsEmpresa);
    // The supplier source takes its dataset from whatever CriaDMEntrada returns.
    dsFornecedor = source(CriaDMEntrada().CdsFornecedor);
    dsFrete = new data::DataSource(nullptr, this);
    DBNavigator1->setDataSource(dsFrete);
    using B = ui::DBNavigator::Button;
    DBNavigator1->setVisibleButtons({B::Post, B::Cancel});

    auto* tela = new QWidget;
    auto* grade = new QGridLayout(tela);
    int linha = 0;
    // Each caption gets a value label on its own row; the label is stored through the member
    // pointer.
    for (auto [titulo, valor] :
         {std::pair{"Empresa :", &lblEmpresa}, std::pair{"Fornecedor :", &lblFornecedor},
          std::pair{"CN/Serie :", &lblConhecimento}, std::pair{"Data emissão :", &lblDataEmissao},
          std::pair{"Valor total frete :", &lblValorFrete}}) {
        grade->addWidget(new QLabel(QString::fromUtf8(titulo)), linha, 0);
        *valor = new QLabel;
        grade->addWidget(*valor, linha++, 1);
    }
    for (const char* titulo :
         {"Data atual do lancamento", "Valor total notas", "Valor I.C.M.S", "Nº Conhecimento"})
        grade->addWidget(new QLabel(QString::fromUtf8(titulo)), linha++, 0);
    for (auto [titulo, edit] :
         {std::pair{"Observação", &edtObservacao}, std::pair{"Data vencimento", &edtDataVencimento}}) {
        grade->addWidget(new QLabel(QString::fromUtf8(titulo)), linha, 0);
        *edit = new ui::DBEdit(dsFrete, {});
        grade->addWidget(*edit, linha++, 1);
    }
    grade->setRowStretch(linha, 1);
    grade->setColumnStretch(1, 1);
    // The inherited scroll box is hidden, and the new grid is placed in the Cadastro panel.
    ScrollBox1->hide();
    Cadastro->layout()->addWidget(tela);
}

void ShowFreteEntrada()
{
    if (!F_FreteEntrada) {
        F_FreteEntrada = std::make_unique<TF_FreteEntrada>();
        // Widgets go before the application does.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { F_FreteEntrada.reset(); });
    }
    // Tag is set to 1 only on OK; a later close without OK leaves an earlier 1 in place.
    if (F_FreteEntrada->showModal() == ui::ModalResult::Ok)
        ui::setTag(F_FreteEntrada.get(), 1);
}
