#include "RequisicaoNfe.h"

#include "EnvioEletronico.h"
#include "comum/U_Auxiliar.h"
#include "platform/text/Cp1252.h"
#include "platform/text/Format.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The sender reads Brazilian texts, whatever the workstation has installed.
const text::FormatSettings& Brasil()
{
    static const text::FormatSettings fs = text::FormatSettings::brazilian();
    return fs;
}

db::Value Coluna(const LinhaNfe& Linha, const char* Nome)
{
    return Linha.value(QString::fromLatin1(Nome));
}

// A text as stored; a control character (a line break typed in an observation) becomes a blank, so no
// value can start a line of its own in the file.
QString Texto(const db::Value& Valor)
{
    if (Valor.isNull())
        return {};
    QString s = Valor.toString();
    for (QChar& c : s)
        if (c.category() == QChar::Other_Control)
            c = u' ';
    return s;
}

QString Texto(const LinhaNfe& Linha, const char* Nome)
{
    return Texto(Coluna(Linha, Nome));
}

QString EspacoSimples(const LinhaNfe& Linha, const char* Nome)
{
    return RemoveEspacosDuplos(Texto(Linha, Nome));
}

QString Digitos(const LinhaNfe& Linha, const char* Nome)
{
    return SoNumeros(Texto(Linha, Nome));
}

QString Inteiro(const LinhaNfe& Linha, const char* Nome)
{
    const db::Value v = Coluna(Linha, Nome);
    return v.isNull() ? QStringLiteral("0") : QString::number(v.toInt64());
}

QString Numero(const LinhaNfe& Linha, const char* Nome)
{
    return NumeroNfe(Coluna(Linha, Nome));
}

QString Data(const LinhaNfe& Linha, const char* Nome)
{
    return DataNfe(Coluna(Linha, Nome));
}

db::Decimal Valor(const LinhaNfe& Linha, const char* Nome)
{
    return Coluna(Linha, Nome).toDecimal();
}

// To cents, halves away from zero, as the database's cast to numeric(15,2) rounds.
db::Decimal Centavos(const db::Decimal& d)
{
    if (d.scale() <= 2)
        return d.rounded(2);
    qint64 divisor = 1;
    for (int i = 2; i < d.scale(); ++i)
        divisor *= 10;
    qint64 q = d.mantissa() / divisor;
    const qint64 resto = d.mantissa() % divisor;
    if (2 * (resto < 0 ? -resto : resto) >= divisor)
        q += d.mantissa() < 0 ? -1 : 1;
    return db::Decimal(q, 2);
}

QString DuasCasas(const db::Decimal& d)
{
    return text::formatFloat(QStringLiteral("0.00"), d, Brasil());
}

// The written values of the items that the totals must add up to.
struct ValoresItem
{
    db::Decimal vBC, vICMS, vProd, vDesc, vIPI, vFrete, vOutro;
};

// The items' vIPI: each stored with 8 decimals, the header holding their sum in cents. The running sum
// is rounded at each item and each item gets the step, so the items add up to the header exactly.
QList<ValoresItem> ValoresDosItens(const QList<LinhaNfe>& Itens)
{
    QList<ValoresItem> valores;
    db::Decimal soma, anterior(0, 2);
    for (const LinhaNfe& item : Itens) {
        soma += Valor(item, "VLR_IPI");
        const db::Decimal ate = Centavos(soma);
        valores.append({Valor(item, "VLR_BASE_ICMS"), Valor(item, "VLR_ICMS"), Valor(item, "VLR_PRODUTO"),
                        Valor(item, "VLR_DESCONTO_COMERCIAL"), ate - anterior, Valor(item, "VLR_FRETE"),
                        Valor(item, "VLR_OUTRAS_DESP")});
        anterior = ate;
    }
    return valores;
}

ValoresItem Soma(const QList<ValoresItem>& Valores)
{
    ValoresItem s;
    for (const ValoresItem& v : Valores) {
        s.vBC += v.vBC;
        s.vICMS += v.vICMS;
        s.vProd += v.vProd;
        s.vDesc += v.vDesc;
        s.vIPI += v.vIPI;
        s.vFrete += v.vFrete;
        s.vOutro += v.vOutro;
    }
    return s;
}

bool ConsumidorNaoIdentificado(const LinhaNfe& Nota)
{
    return Texto(Nota, "COD_CNPJ_CIC").left(14) == QLatin1String("111.111.111-11");
}

// "cliente 45 não cadastrado." with the code; without a code the words close up.
QString ComCodigo(const QString& Antes, const db::Value& Codigo, const QString& Depois)
{
    const QString codigo = Codigo.isNull() ? QString() : QString::number(Codigo.toInt64());
    return RemoveEspacosDuplos(Antes + u' ' + codigo + u' ' + Depois);
}

void Verifica(TipoRequisicao Tipo, const DadosNfe& Dados, const QList<ValoresItem>& Valores)
{
    if (!Dados.Nota)
        throw RequisicaoRecusada(NotaNaoEncontrada);
    const LinhaNfe& n = *Dados.Nota;
    if (!Coluna(n, "SITUACAO_NFE").isNull() && Coluna(n, "SITUACAO_NFE").toInt64() == SituacaoNfeAutorizada)
        throw RequisicaoRecusada(NotaJaAutorizada);

    const QString documento =
        (Tipo == TipoRequisicao::NFe ? QStringLiteral("Nota Fiscal ") : QStringLiteral("Cupom Fiscal ")) +
        Inteiro(n, "COD_NOTA_FISCAL") + QString::fromUtf8(" série ") + Texto(n, "COD_SERIE") +
        QStringLiteral(": ");
    auto recusa = [&documento](const QString& motivo) { throw RequisicaoRecusada(documento + motivo); };
    auto falta = [&n](const char* chave) { return Coluna(n, chave).isNull(); };
    const db::Value cliente = Coluna(n, "COD_CLIENTE");
    const QString doCliente = ComCodigo(QString::fromUtf8("do cliente"), cliente, {});

    if (falta("CLIENTE_COD_CLIENTE"))
        recusa(ComCodigo("cliente", cliente, QString::fromUtf8("não cadastrado.")));
    if (falta("COD_VENDEDOR"))
        recusa(ComCodigo("vendedor", Coluna(n, "NOTA_COD_VENDEDOR"), QString::fromUtf8("não cadastrado.")));
    if (falta("COD_PAIS"))
        recusa(QString::fromUtf8("país ") + doCliente + QString::fromUtf8("não cadastrado."));
    if (falta("COD_CIDADE"))
        recusa(QStringLiteral("cidade ") + doCliente + QString::fromUtf8("não cadastrada."));
    if (falta("COD_BAIRRO"))
        recusa(QStringLiteral("bairro ") + doCliente + QString::fromUtf8("não cadastrado."));
    if (falta("COND_PGTO_COD_COND_PGTO"))
        recusa(ComCodigo(QString::fromUtf8("condição de pagamento"), Coluna(n, "COD_COND_PGTO"),
                         QString::fromUtf8("não cadastrada.")));
    if (falta("TIP_DOCUMENTO_COD_TIP_DOC"))
        recusa(
            ComCodigo("tipo de documento", Coluna(n, "COD_TIP_DOC"), QString::fromUtf8("não cadastrado.")));
    if (Coluna(n, "COD_IBGE").toInt64() == 0)
        recusa(QStringLiteral("cidade ") + Texto(n, "DES_NOME") + u' ' + doCliente +
               QString::fromUtf8("sem código IBGE."));

    const QString cfop = Texto(n, "COD_CFOP").trimmed();
    if (cfop.isEmpty())
        recusa(QString::fromUtf8("CFOP não informado."));
    if (falta("CFOP_COD_CFOP"))
        recusa(QStringLiteral("CFOP ") + cfop + QString::fromUtf8(" não cadastrado."));
    for (const LinhaNfe& item : Dados.Itens) {
        const QString nome = QStringLiteral("item ") + Inteiro(item, "COD_PROD_EMB") + QStringLiteral(" (") +
                             Texto(item, "DES_PRODUTO").trimmed() + QStringLiteral(") ");
        if (Texto(item, "COD_CFOP").trimmed().isEmpty())
            recusa(nome + QStringLiteral("sem CFOP."));
        if (Texto(item, "NCM").trimmed().isEmpty())
            recusa(nome + QStringLiteral("sem NCM."));
    }
    if (Tipo == TipoRequisicao::NFe && (Digitos(n, "COD_CNPJ_CIC").isEmpty() || ConsumidorNaoIdentificado(n)))
        recusa(QStringLiteral("cliente ") + Inteiro(n, "COD_CLIENTE") + QStringLiteral(" sem CNPJ/CPF."));
    if (Dados.Itens.isEmpty())
        recusa(QStringLiteral("nenhum item."));
    if (!falta("COD_TRANSPORTADORA") && !Dados.Transportadora)
        recusa(ComCodigo("transportadora", Coluna(n, "COD_TRANSPORTADORA"),
                         QString::fromUtf8("não cadastrada.")));

    const ValoresItem s = Soma(Valores);
    const std::pair<const char*, std::pair<db::Decimal, db::Decimal>> totais[] = {
        {"vBC", {Valor(n, "VLR_BASE_ICMS"), s.vBC}},
        {"vICMS", {Valor(n, "VLR_ICMS"), s.vICMS}},
        {"vDesc", {Valor(n, "VLR_DESCONTO_COMERCIAL"), s.vDesc}},
        {"vIPI", {Valor(n, "VLR_IPI"), s.vIPI}},
        {"vFrete", {Valor(n, "VLR_FRETE"), s.vFrete}},
        {"vOutro", {Valor(n, "VLR_OUTRAS_DESP"), s.vOutro}},
        {"vNF", {Valor(n, "VLR_TOT_NOTA"), s.vProd - s.vDesc + s.vFrete + s.vOutro + s.vIPI}},
    };
    for (const auto& [chave, valores] : totais)
        if (valores.first != valores.second)
            recusa(QStringLiteral("total ") + QLatin1String(chave) + QStringLiteral(" (") +
                   DuasCasas(valores.first) + QString::fromUtf8(") difere da soma dos itens (") +
                   DuasCasas(valores.second) + QStringLiteral(")."));
}

// Appends keys to the current section; a section named again is taken up where it stands.
class Escritor
{
public:
    void Secao(const QString& Nome)
    {
        auto s = std::find_if(m_arquivo.begin(), m_arquivo.end(),
                              [&Nome](const SecaoNfe& x) { return x.Nome == Nome; });
        if (s == m_arquivo.end()) {
            m_arquivo.append({Nome, {}});
            m_atual = m_arquivo.size() - 1;
        } else {
            m_atual = s - m_arquivo.begin();
        }
    }
    void operator()(const QString& Chave, const QString& Valor)
    {
        m_arquivo[m_atual].Chaves.append({Chave, Valor});
    }
    Requisicao Arquivo() const { return m_arquivo; }

private:
    Requisicao m_arquivo;
    qsizetype m_atual = -1;
};

QString InscricaoEstadual(const LinhaNfe& Nota)
{
    const QString ie = Texto(Nota, "COD_INSC_ESTADUAL");
    const QString aparada = ie.trimmed();
    if (ie.isEmpty() || aparada == QLatin1String("ISENTO") || aparada == QLatin1String("ISENTA"))
        return QStringLiteral("ISENTO");
    return SoNumeros(ie);
}

QString DescricaoProduto(const DadosNfe& Dados, const LinhaNfe& Item)
{
    const QString complemento = EspacoSimples(Item, "COMPLEMENTO_DESC_PROD");
    const QString embalagem = EspacoSimples(Item, "DES_EMBALAGEM");
    if (Dados.IMPRIME_DESC_COMPL_NFE == QLatin1String("S") && !Texto(Item, "COMPLEMENTO_DESC_PROD").isEmpty())
        return complemento + QStringLiteral("  ") + embalagem;
    return EspacoSimples(Item, "DES_PRODUTO") + u' ' + complemento + u' ' + embalagem;
}

void EscreveItem(Escritor& w, TipoRequisicao Tipo, const DadosNfe& Dados, int n, const LinhaNfe& Item,
                 const ValoresItem& Valores)
{
    const QString fornecedor = Texto(Item, "COD_PROD_FORN");
    const bool codigoFornecedor =
        Dados.IMPRIME_CODPRODFORN_DANFE == QLatin1String("S") && !fornecedor.isEmpty();
    const QString unidade = Texto(Item, "DES_EMBALAGEM").left(2);
    const QString liquido = NumeroNfe(Valor(Item, "VLR_PRC_TABELA") - Valor(Item, "VLR_DESC"));

    w.Secao(QStringLiteral("ITEM") + QString::number(n));
    w(u"cProd"_s, codigoFornecedor ? fornecedor : Inteiro(Item, "COD_PROD_EMB"));
    w(u"cEAN"_s, Texto(Item, "COD_BARRA"));
    w(u"xProd"_s, DescricaoProduto(Dados, Item));
    w(u"uCom"_s, unidade);
    w(u"qCom"_s, Numero(Item, "QTD_VENDA"));
    w(u"vUnCom"_s, liquido);
    w(u"vProd"_s, NumeroNfe(Valores.vProd));
    w(u"cEANTrib"_s, {});
    w(u"uTrib"_s, unidade);
    w(u"qTrib"_s, Numero(Item, "QTD_VENDA"));
    w(u"vUnTrib"_s, liquido);
    w(u"vFrete"_s, Numero(Item, "VLR_FRETE"));
    w(u"vOutro"_s, Numero(Item, "VLR_OUTRAS_DESP"));
    // A coupon carries the item's share of a discount only when the coupon has one.
    if (Tipo == TipoRequisicao::NFe || !Valor(*Dados.Nota, "VLR_DESCONTO_COMERCIAL").isZero())
        w(u"vDesc"_s, Numero(Item, "VLR_DESCONTO_COMERCIAL"));
    w(u"CFOP"_s, Texto(Item, "COD_CFOP"));
    w(u"NCM"_s, Texto(Item, "NCM"));
    w(u"IEST"_s, Numero(Item, "IEST"));
    w(u"IIMPFED"_s, Numero(Item, "IIMPFED"));
    w(u"IMUN"_s, Numero(Item, "IMUN"));
    w(u"INACFED"_s, Numero(Item, "INACFED"));
    w(u"NUM_LOTE"_s, Texto(Item, "NUM_LOTE"));

    w.Secao(QStringLiteral("ICMS") + QString::number(n));
    w(u"orig"_s, u"0"_s);
    w(u"CST"_s, Inteiro(Item, "COD_CTF"));
    w(u"modBC"_s, u"3"_s);
    w(u"vBC"_s, Numero(Item, "VLR_BASE_ICMS"));
    // The rate as a whole number, halves to the even one (12,5 -> 12; 17,5 -> 18).
    const db::Value aliquota = Coluna(Item, "ALQ_ICMS");
    w(u"pICMS"_s, aliquota.isNull() ? QStringLiteral("0") : NumeroNfe(aliquota.toDecimal().rounded(0)));
    w(u"vICMS"_s, Numero(Item, "VLR_ICMS"));
    w(u"pIPI"_s, Numero(Item, "PER_IPI"));
    w(u"vIPI"_s, NumeroNfe(Valores.vIPI));
    w(u"pRedBC"_s, Numero(Item, "REDUCAO_BASE_ICMS"));
}

} // namespace

QString NumeroNfe(const db::Value& Valor)
{
    if (Valor.isNull())
        return QStringLiteral("0");
    db::Decimal d = Valor.toDecimal();
    auto digitos = [](qint64 m) { return QString::number(m < 0 ? quint64(0) - quint64(m) : quint64(m)); };
    const int significativos = int(digitos(d.mantissa()).size());
    if (significativos > 15 && d.scale() > 0)
        d = d.rounded(std::max(0, d.scale() - (significativos - 15)));
    qint64 m = d.mantissa();
    int casas = d.scale();
    while (casas > 0 && m % 10 == 0) {
        m /= 10;
        --casas;
    }
    QString s = digitos(m).rightJustified(casas + 1, u'0');
    if (casas > 0)
        s.insert(s.size() - casas, Brasil().decimalSeparator);
    return m < 0 ? u'-' + s : s;
}

QString DataNfe(const db::Value& Valor)
{
    if (Valor.isNull())
        return {};
    return text::formatDateTime(QStringLiteral("dd/mm/yyyy"), Valor.toDate(), Brasil());
}

Requisicao MontaRequisicao(TipoRequisicao Tipo, const DadosNfe& Dados)
{
    const QList<ValoresItem> valores = ValoresDosItens(Dados.Itens);
    Verifica(Tipo, Dados, valores);
    const bool nfe = Tipo == TipoRequisicao::NFe;
    const LinhaNfe& n = *Dados.Nota;
    Escritor w;

    w.Secao(u"ide"_s);
    w(u"cUF"_s, u"52"_s);
    w(u"natOp"_s, Texto(n, "DES_CFOP"));
    w(u"vENDEDOR"_s, Inteiro(n, "COD_VENDEDOR") + u'-' + EspacoSimples(n, "NOM_VENDEDOR") +
                         QStringLiteral("   Fone: ") + Texto(n, "DES_CELULAR"));
    w(u"TIPPGTO"_s, Texto(n, "DES_TIP_DOC"));
    w.Secao(u"DADOSADICIONAIS"_s);
    w(u"INFCOMPLEMENTRARES"_s, EspacoSimples(n, "MENSAGEM_NF"));
    w.Secao(u"ide"_s);
    w(u"indPag"_s, Coluna(n, "PRZ_MEDIO").toInt64() > 1 ? u"1"_s : u"0"_s);
    w(u"mod"_s, nfe ? u"55"_s : u"65"_s);
    w(u"serie"_s, u"1"_s);
    w(u"nNF"_s, Inteiro(n, "COD_NOTA_FISCAL"));
    w(u"dEmi"_s, Data(n, "DAT_EMISSAO"));
    w(u"dSaiEnt"_s, Data(n, "DAT_SAIDA"));
    const QString cfop = Texto(n, "COD_CFOP");
    w(u"tpNF"_s, cfop.startsWith(u'1') || cfop.startsWith(u'2') ? u"0"_s : u"1"_s);
    w(u"cMunFG"_s, Inteiro(n, "COD_IBGE"));

    w.Secao(u"dest"_s);
    w(u"CNPJ"_s, !nfe && ConsumidorNaoIdentificado(n) ? QString() : Digitos(n, "COD_CNPJ_CIC"));
    w(u"XnOME"_s, Inteiro(n, "COD_CLIENTE") + u'-' + EspacoSimples(n, "NOM_RAZAO_SOCIAL"));
    w(u"XfANT"_s, EspacoSimples(n, "NOM_FANTASIA"));
    w(u"Email"_s, Texto(n, "DES_E_MAIL"));
    if (nfe) {
        w(u"Email2"_s, Texto(n, "DES_E_MAIL2"));
        w(u"Email3"_s, Texto(n, "DES_E_MAIL3"));
    }

    w.Secao(u"ENDERdEST"_s);
    w(u"xLgr"_s, Texto(n, "DES_ENDERECO"));
    if (nfe)
        w(u"xCpl"_s, Texto(n, "DES_COMPLEMENTO_ENDERECO"));
    w(u"xBairro"_s, Texto(n, "DES_BAIRRO"));
    w(u"cMun"_s, Inteiro(n, "COD_IBGE"));
    w(u"xMun"_s, Texto(n, "DES_NOME"));
    w(u"UF"_s, Texto(n, "COD_UF"));
    w(u"CEP"_s, Digitos(n, "DES_CEP"));
    w(u"cPais"_s, nfe ? Inteiro(n, "COD_PAIS") : QStringLiteral("1058"));
    w(u"xPais"_s, nfe ? Texto(n, "NOME") : QStringLiteral("BRASIL"));
    w(u"fone"_s, Texto(n, "DES_FONE"));
    w(u"IE"_s, InscricaoEstadual(n));

    if (nfe)
        for (int k = 0; k < Dados.Duplicatas.size(); ++k) {
            const LinhaNfe& d = Dados.Duplicatas[k];
            w.Secao(QStringLiteral("COBR") + QString::number(k + 1));
            w(u"nDup"_s, Inteiro(d, "COD_DOC") + u'/' + Inteiro(d, "COD_PARC"));
            w(u"dVenc"_s, Data(d, "DAT_VENCIMENTO"));
            w(u"vDup"_s, Numero(d, "VLR_TITULO"));
        }

    for (int i = 0; i < Dados.Itens.size(); ++i)
        EscreveItem(w, Tipo, Dados, i + 1, Dados.Itens[i], valores[i]);

    w.Secao(u"ICMSTot"_s);
    w(u"vBC"_s, Numero(n, "VLR_BASE_ICMS"));
    w(u"vICMS"_s, Numero(n, "VLR_ICMS"));
    w(u"vBCST"_s, u"0"_s);
    w(u"vST"_s, u"0"_s);
    w(u"vProd"_s, NumeroNfe(Soma(valores).vProd)); // the items' values: the discount is in vDesc
    w(u"vSeg"_s, u"0"_s);
    w(u"vDesc"_s, Numero(n, "VLR_DESCONTO_COMERCIAL"));
    w(u"vII"_s, u"0"_s);
    w(u"vIPI"_s, Numero(n, "VLR_IPI"));
    w(u"vFrete"_s, Numero(n, "VLR_FRETE"));
    w(u"vOutro"_s, Numero(n, "VLR_OUTRAS_DESP"));
    w(u"vCOFINS"_s, u"0"_s);
    w(u"vNF"_s, Numero(n, "VLR_TOT_NOTA"));

    const LinhaNfe t = Dados.Transportadora.value_or(LinhaNfe());
    w.Secao(u"Transportador"_s);
    w(u"FretePorConta"_s, Inteiro(n, "FRETE"));
    w(u"CnpjCpf"_s, Digitos(t, "COD_CNPJ_CIC"));
    w(u"NomeRazao"_s, Texto(t, "NOM_RAZAO_SOCIAL"));
    w(u"IE"_s, Digitos(t, "COD_INSC_ESTADUAL"));
    w(u"Endereco"_s, Texto(t, "DES_ENDERECO"));
    w(u"Cidade"_s, Texto(t, "DES_NOME"));
    w(u"UF"_s, Texto(t, "DES_UF"));
    w(u"Placa"_s, Digitos(t, "COD_CNPJ_CIC").isEmpty() ? QStringLiteral(" ") : QStringLiteral("XXX0000 "));
    w(u"RNTC"_s, u" "_s);
    w(u"Quantidade"_s, u"0"_s);
    w(u"Especie"_s, u"0"_s);
    w(u"PesoLiquido"_s, Numero(n, "VLR_TOT_PESO"));
    w(u"PesoBruto"_s, Numero(n, "VLR_TOT_PESO"));
    w(u"Totvol"_s, Numero(n, "VLR_TOT_VOL"));
    return w.Arquivo();
}

QByteArray BytesRequisicao(const Requisicao& Arquivo)
{
    // Written line by line rather than through the INI service, which drops a value's leading blanks:
    // the sender gets "Placa= " and "RNTC= " as the file's tables give them.
    // The text's size first, so that it is built in one piece rather than grown line by line.
    qsizetype tamanho = 0;
    for (const SecaoNfe& s : Arquivo) {
        tamanho += s.Nome.size() + 4;
        for (const ChaveNfe& c : s.Chaves)
            tamanho += c.Chave.size() + c.Valor.size() + 3;
    }
    QString texto;
    texto.reserve(tamanho);
    for (const SecaoNfe& s : Arquivo) {
        texto.append(u'[').append(s.Nome).append(QLatin1String("]\r\n"));
        for (const ChaveNfe& c : s.Chaves)
            texto.append(c.Chave).append(u'=').append(c.Valor).append(QLatin1String("\r\n"));
    }
    return text::Cp1252::encode(texto, '?');
}
