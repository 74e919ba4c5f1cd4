// The product registration's copy of a product, its picture and its picture paths.
#include "FProduto.h"

#include "Recusa.h"
#include "U_DMCadastro.h"
#include "comum/U_Auxiliar.h"
#include "platform/data/Refusal.h"
#include "platform/db/Error.h"
#include "platform/text/Format.h"
#include "platform/ui/Dialogs.h"

#include <QTabWidget>

// Returns empty for codes 1 through MaiorCodigoProduto; 0 or 214748364 gets the message with both
// numbers filled in.
QString ErroCodigoProduto(qint64 Codigo)
{
    if (Codigo >= 1 && Codigo <= MaiorCodigoProduto)
        return {};
    return QString::fromUtf8("Código de produto %1 inválido: o código vai de 1 a %2.")
        .arg(Codigo)
        .arg(MaiorCodigoProduto);
}

// Does nothing while the product is being edited or the list is empty. A company that types codes
// asks for the code and copies under it; otherwise the data module picks the new code.
void TF_Produto::btnCopiarClick()
{
    data::ClientDataSet& produtos = DMCadastro->CdsProduto;
    if (produtos.isEditing() || produtos.isEmpty())
        return;
    const int empresa = int(produtos.field("COD_EMP").asInteger());
    const int produto = int(produtos.field("COD_PRODUTO").asInteger());
    int novo = 0;
    if (DMCadastro->ChavesEmpresa().DIGITA_COD_PRODUTO == u"S") {
        QString texto;
        bool numero = false;
        qint64 codigo = 0;
        // Cancelling the dialog leaves numero false, so a cancel meets the numbers-only refusal.
        if (ui::inputQuery("Informe o código para próximo item", "Código", texto))
            codigo = texto.trimmed().toLongLong(&numero);
        if (!numero)
            Recusa(QString::fromUtf8("Código só permite números"));
        // The range is checked on the 64-bit value, before the cast to int; the largest allowed
        // code fits in an int.
        if (const QString erro = ErroCodigoProduto(codigo); !erro.isEmpty())
            Recusa(erro);
        try {
            DMCadastro->CopiaProduto_2(empresa, produto, int(codigo));
        } catch (const db::Error& e) {
            // A code already taken: the database says so.
            ui::messageBox(data::refusalMessage(e), ui::Icon::Error);
            // The database's message is shown first, then Abort ends the action.
            throw ui::Abort();
        }
        novo = int(codigo);
    } else {
        // Any other value of the switch copies under a counted code.
        novo = DMCadastro->CopiaProduto(empresa, produto);
    }
    const QString codigo = QString::number(novo);
    // Each part of the message is set apart by a carriage return, 46 spaces and another carriage
    // return.
    const QString separador = "\r" + QString(46, u' ') + "\r";
    ui::showMessage("Produto copiado com sucesso." + separador + "Novo código gerado: " + codigo + separador +
                    "Consulte o produto pelo código: " + codigo + separador +
                    "Altere a descrição para o novo produto e posteriormente precifique o novo item.");
    // After the refresh, the search is set to its first option with the new code. The register and
    // General tabs are shown, and focus goes to the description.
    produtos.refresh();
    Pesquisa->RdgConsulta->setItemIndex(0);
    Pesquisa->EdtConsulta->setText(codigo);
    PageControl1->setCurrentWidget(Cadastro);
    pgcProduto->setCurrentWidget(pageOf(tbsGeral));
    edtDescricao->setFocus(Qt::OtherFocusReason);
}

void TF_Produto::btnCarregarImagemClick()
{
    ui::FileRequest pedido;
    pedido.title = "Carregar Imagem";
    pedido.filter = "Imagens (JPEG, Bitmap)|*.jpg;*.jpeg;*.bmp|Todos os arquivos|*.*";
    const QString arquivo = ui::openFileName(pedido);
    if (arquivo.isEmpty())
        return;
    const qint64 bytes = TamanhoArquivo(arquivo);
    const double kb = double(bytes) / 1024;
    // The size is in units of 1024 bytes: 51200 bytes is 50.0 and passes, 51201 is refused.
    if (kb > 50) {
        Recusa("Arquivo maior que o esperado. Tamanho do Arquivo " + text::format("%f KB", {kb}) +
               "\r\rTamanho suportado. Até 50,00 Kb");
    }
    data::ClientDataSet& produtos = DMCadastro->CdsProduto;
    // The file goes into the IMAGEM blob, and the picture is read back from that field. The button
    // is then disabled.
    GravaImagemBlob(produtos, "IMAGEM", arquivo);
    CarregaImagemBlob(produtos, "IMAGEM", *imgProduto);
    btnCarregarImagem->setEnabled(false);
}

// Campo names the dataset field that receives the chosen file's full path.
void TF_Produto::CarregarCaminho(const QString& Campo)
{
    ui::FileRequest pedido;
    pedido.title = "Carregar Caminho";
    const QString arquivo = ui::openFileName(pedido);
    if (arquivo.isEmpty())
        return;
    data::ClientDataSet& produtos = DMCadastro->CdsProduto;
    data::Field& campo = produtos.field(Campo);
    // Cut to the column, the name would point nowhere.
    if (arquivo.size() > campo.size())
        Recusa(QString::fromUtf8("O caminho escolhido tem %1 caracteres e o campo %2 guarda até %3:\r%4")
                   .arg(arquivo.size())
                   .arg(campo.displayLabel())
                   .arg(campo.size())
                   .arg(arquivo));
    // Puts the product into edit mode when needed, so the path can be written without the user
    // starting an edit.
    if (!produtos.isEditing())
        produtos.edit();
    campo.setValue(arquivo);
}
