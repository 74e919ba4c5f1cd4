// The incremental search of the city, district and account lists: by name at start, or by code.
#include "CadastrosTeste.h"
#include "masterdata/FBairro.h"
#include "masterdata/FCidade.h"
#include "masterdata/FContaGerencial.h"
#include "masterdata/U_DMCadastro.h"

TEST_F(CadastrosTest, CityDistrictAndAccountListsMoveToTheNearestRowAsTheUserTypes)
{
    struct Caso
    {
        int tipo; // 0 code, 1 name
        const char* texto;
        const char* nome;
    };
    struct Lista
    {
        // A factory rather than an instance, so each list's form is built, shown and destroyed
        // within its own loop pass.
        std::function<std::unique_ptr<TF_CadastroPadrao>()> cria;
        // The data set behind the form. After each search, its current row shows where the list
        // moved.
        data::DataSet& dados;
        const char* campoNome;
        QList<Caso> casos;
    };
    // Name searches are by prefix, and a prefix that matches nothing lands on a following row:
    // "rio z" is expected on "SENADOR CANEDO". Code searches go to the row with that code. Both
    // "fre" and "102" reach the same account.
    const Lista listas[] = {
        {[] { return std::make_unique<TF_Bairro>(); },
         DMCadastro->CdsBairro,
         "DES_BAIRRO",
         {{1, "setor m", "SETOR MARISTA"},
          {1, "SETOR N", "SETOR OESTE"},
          {0, "9", "JUNDIAÍ"},
          {0, "11", "JARDIM GOIÁS"}}},
        {[] { return std::make_unique<TF_Cidade>(); },
         DMCadastro->CdsCidade,
         "DES_NOME",
         {{1, "tri", "TRINDADE"},
          {1, "rio z", "SENADOR CANEDO"},
          {0, "10", "SÃO PAULO"},
          {0, "6", "RIO VERDE"}}},
        {[] { return std::make_unique<TF_ContaGerencial>(); },
         DMCadastro->CdsContagerencial,
         "DES_CONTA",
         {{1, "fre", "FRETES SOBRE COMPRAS"},
          {0, "102", "FRETES SOBRE COMPRAS"},
          {0, "150", "MATERIAL DE EXPEDIENTE"}}},
    };
    for (const Lista& l : listas) {
        SCOPED_TRACE(l.campoNome);
        const auto form = l.cria();
        form->show();
        // F2 switches to the list. Its search widget is found by type among the form's children,
        // so each form must own exactly that widget.
        press(*form, Qt::Key_F2);
        auto* pesquisa = form->findChild<TPesquisaLista*>();
        ASSERT_NE(pesquisa, nullptr);
        EXPECT_EQ(pesquisa->RdgConsulta->itemIndex(), 1); // by name at start
        for (const Caso& c : l.casos) {
            SCOPED_TRACE(c.texto);
            // The kind is set and the box cleared for each case, so one case's text never prefixes
            // the next case's search.
            pesquisa->RdgConsulta->setItemIndex(c.tipo);
            pesquisa->EdtConsulta->clear();
            type(pesquisa->EdtConsulta, QString::fromUtf8(c.texto)); // lower case comes out in capitals
            EXPECT_EQ(l.dados.field(l.campoNome).asString(), QString::fromUtf8(c.nome));
        }
    }
}
