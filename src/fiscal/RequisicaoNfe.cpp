/*
 * Builds the sender's request for one NF-e or NFC-e from rows already read, and encodes it.
 * MontaRequisicao first turns the items' IPI into cent steps, then Verifica refuses at the first
 * missing record, blank code or header total differing from the items' sums, before anything is
 * written. Only then does an Escritor collect the sections in file order, one ITEMn and ICMSn pair
 * per item. BytesRequisicao turns them into [name] and key=value lines and encodes them as
 * Windows-1252.
 */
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
    // Built on the first call only; C++ runs a local static's initialisation once, even with
    // concurrent callers.
    static const text::FormatSettings fs = text::FormatSettings::brazilian();
    return fs;
}

// Column names are given as u"..."_s literals: a lookup builds no text.
db::Value Coluna(const LinhaNfe& Linha, const QString& Nome)
{
    return Linha.value(Nome);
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

QString Texto(const LinhaNfe& Linha, const QString& Nome)
{
    return Texto(Coluna(Linha, Nome));
}

QString EspacoSimples(const LinhaNfe& Linha, const QString& Nome)
{
    return RemoveEspacosDuplos(Texto(Linha, Nome));
}

QString Digitos(const LinhaNfe& Linha, const QString& Nome)
{
    return SoNumeros(Texto(Linha, Nome));
}

QString Inteiro(const LinhaNfe& Linha, const QString& Nome)
{
    const db::Value v = Coluna(Linha, Nome);
    // NULL is written as "0", any other value as the plain digits of its toInt64().
    return v.isNull() ? QStringLiteral("0") : QString::number(v.toInt64());
}

QString Numero(const LinhaNfe& Linha, const QString& Nome)
{
    return NumeroNfe(Coluna(Linha, Nome));
}

QString Data(const LinhaNfe& Linha, const QString& Nome)
{
    return DataNfe(Coluna(Linha, Nome));
}

db::Decimal Valor(const LinhaNfe& Linha, const QString& Nome)
{
    return Coluna(Linha, Nome).toDecimal();
}

// To cents, halves away from zero, as the database's cast to numeric(15,2) rounds.
db::Decimal Centavos(const db::Decimal& d)
{
    // At scale 2 or less no digit is dropped.
    if (d.scale() <= 2)
        return d.rounded(2);
    qint64 divisor = 1;
    for (int i = 2; i < d.scale(); ++i)
        divisor *= 10;
    // The mantissa is split by 10^(scale−2): 1,235 (1235, scale 3) gives q 123 and remainder 5,
    // and 2×5 ≥ 10 lifts q to 124, so 1,24; for −1,235 the truncating division gives −123 and
    // remainder −5, so q becomes −124.
    qint64 q = d.mantissa() / divisor;
    const qint64 resto = d.mantissa() % divisor;
    if (2 * (resto < 0 ? -resto : resto) >= divisor)
        q += d.mantissa() < 0 ? -1 : 1;
    return db::Decimal(q, 2);
}

// Used only in the totals' refusal message: two decimals with the Brazilian separator.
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
    // soma accumulates the stored 8-decimal values; anterior is the cent sum through the previous
    // item and starts at 0,00.
    db::Decimal soma, anterior(0, 2);
    for (const LinhaNfe& item : Itens) {
        soma += Valor(item, u"VLR_IPI"_s);
        // For three items of 0,33333333 the cent sums are 0,33, 0,67 and 1,00, so the items get
        // 0,33, 0,34 and 0,33. The other fields are passed on as stored.
        const db::Decimal ate = Centavos(soma);
        valores.append({Valor(item, u"VLR_BASE_ICMS"_s), Valor(item, u"VLR_ICMS"_s),
                        Valor(item, u"VLR_PRODUTO"_s), Valor(item, u"VLR_DESCONTO_COMERCIAL"_s),
                        ate - anterior, Valor(item, u"VLR_FRETE"_s), Valor(item, u"VLR_OUTRAS_DESP"_s)});
        anterior = ate;
    }
    return valores;
}

// Field-by-field sums; Verifica compares them with the header, and ICMSTot takes vProd from here.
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
    // True only when the first 14 characters are exactly 111.111.111-11; the same digits without
    // dots and dash do not match.
    return Texto(Nota, u"COD_CNPJ_CIC"_s).left(14) == QLatin1String("111.111.111-11");
}

// "cliente 45 não cadastrado." with the code; without a code the words close up.
QString ComCodigo(const QString& Antes, const db::Value& Codigo, const QString& Depois)
{
    const QString codigo = Codigo.isNull() ? QString() : QString::number(Codigo.toInt64());
    return RemoveEspacosDuplos(Antes + u' ' + codigo + u' ' + Depois);
}

void Verifica(TipoRequisicao Tipo, const DadosNfe& Dados, const QList<ValoresItem>& Valores)
{
    // With no header row, the refusal carries the bare message, since no document name can be
    // built.
    if (!Dados.Nota)
        throw RequisicaoRecusada(NotaNaoEncontrada);
    const LinhaNfe& n = *Dados.Nota;
    // Only an authorised situation refuses; a NULL SITUACAO_NFE passes.
    if (!Coluna(n, u"SITUACAO_NFE"_s).isNull() &&
        Coluna(n, u"SITUACAO_NFE"_s).toInt64() == SituacaoNfeAutorizada)
        throw RequisicaoRecusada(NotaJaAutorizada);

    // The prefix of every later message, e.g. "Nota Fiscal 123 série 1: ".
    const QString documento =
        (Tipo == TipoRequisicao::NFe ? QStringLiteral("Nota Fiscal ") : QStringLiteral("Cupom Fiscal ")) +
        Inteiro(n, u"COD_NOTA_FISCAL"_s) + QString::fromUtf8(" série ") + Texto(n, u"COD_SERIE"_s) +
        QStringLiteral(": ");
    // recusa always throws, so Verifica stops at the first failed check, and the order below
    // decides which message the user sees.
    auto recusa = [&documento](const QString& motivo) { throw RequisicaoRecusada(documento + motivo); };
    // A NULL in a joined column such as CLIENTE_COD_CLIENTE is reported as the record not
    // registered, naming the code from the document's own column.
    auto falta = [&n](const QString& chave) { return Coluna(n, chave).isNull(); };
    const db::Value cliente = Coluna(n, u"COD_CLIENTE"_s);
    const QString doCliente = ComCodigo(QString::fromUtf8("do cliente"), cliente, {});

    if (falta(u"CLIENTE_COD_CLIENTE"_s))
        recusa(ComCodigo("cliente", cliente, QString::fromUtf8("não cadastrado.")));
    if (falta(u"COD_VENDEDOR"_s))
        recusa(
            ComCodigo("vendedor", Coluna(n, u"NOTA_COD_VENDEDOR"_s), QString::fromUtf8("não cadastrado.")));
    if (falta(u"COD_PAIS"_s))
        recusa(QString::fromUtf8("país ") + doCliente + QString::fromUtf8("não cadastrado."));
    if (falta(u"COD_CIDADE"_s))
        recusa(QStringLiteral("cidade ") + doCliente + QString::fromUtf8("não cadastrada."));
    if (falta(u"COD_BAIRRO"_s))
        recusa(QStringLiteral("bairro ") + doCliente + QString::fromUtf8("não cadastrado."));
    if (falta(u"COND_PGTO_COD_COND_PGTO"_s))
        recusa(ComCodigo(QString::fromUtf8("condição de pagamento"), Coluna(n, u"COD_COND_PGTO"_s),
                         QString::fromUtf8("não cadastrada.")));
    if (falta(u"TIP_DOCUMENTO_COD_TIP_DOC"_s))
        recusa(ComCodigo("tipo de documento", Coluna(n, u"COD_TIP_DOC"_s),
                         QString::fromUtf8("não cadastrado.")));
    if (Coluna(n, u"COD_IBGE"_s).toInt64() == 0)
        recusa(QStringLiteral("cidade ") + Texto(n, u"DES_NOME"_s) + u' ' + doCliente +
               QString::fromUtf8("sem código IBGE."));

    // A blank CFOP and an unfound CFOP record are separate refusals.
    const QString cfop = Texto(n, u"COD_CFOP"_s).trimmed();
    if (cfop.isEmpty())
        recusa(QString::fromUtf8("CFOP não informado."));
    if (falta(u"CFOP_COD_CFOP"_s))
        recusa(QStringLiteral("CFOP ") + cfop + QString::fromUtf8(" não cadastrado."));
    for (const LinhaNfe& item : Dados.Itens) {
        const QString nome = QStringLiteral("item ") + Inteiro(item, u"COD_PROD_EMB"_s) +
                             QStringLiteral(" (") + Texto(item, u"DES_PRODUTO"_s).trimmed() +
                             QStringLiteral(") ");
        if (Texto(item, u"COD_CFOP"_s).trimmed().isEmpty())
            recusa(nome + QStringLiteral("sem CFOP."));
        if (Texto(item, u"NCM"_s).trimmed().isEmpty())
            recusa(nome + QStringLiteral("sem NCM."));
    }
    // Only an NF-e needs the customer's document: no digits, or the 111.111.111-11 CPF, refuses
    // it.
    if (Tipo == TipoRequisicao::NFe &&
        (Digitos(n, u"COD_CNPJ_CIC"_s).isEmpty() || ConsumidorNaoIdentificado(n)))
        recusa(QStringLiteral("cliente ") + Inteiro(n, u"COD_CLIENTE"_s) + QStringLiteral(" sem CNPJ/CPF."));
    if (Dados.Itens.isEmpty())
        recusa(QStringLiteral("nenhum item."));
    // A carrier code without a carrier row refuses; no code needs no row.
    if (!falta(u"COD_TRANSPORTADORA"_s) && !Dados.Transportadora)
        recusa(ComCodigo("transportadora", Coluna(n, u"COD_TRANSPORTADORA"_s),
                         QString::fromUtf8("não cadastrada.")));

    // Each header total must equal the items' sum, and vNF must equal vProd − vDesc + vFrete +
    // vOutro + vIPI, e.g. 100,00 − 5,00 + 10,00 + 0 + 1,00 = 106,00. vIPI here is the sum of the
    // cent steps.
    const ValoresItem s = Soma(Valores);
    const std::pair<const char*, std::pair<db::Decimal, db::Decimal>> totais[] = {
        {"vBC", {Valor(n, u"VLR_BASE_ICMS"_s), s.vBC}},
        {"vICMS", {Valor(n, u"VLR_ICMS"_s), s.vICMS}},
        {"vDesc", {Valor(n, u"VLR_DESCONTO_COMERCIAL"_s), s.vDesc}},
        {"vIPI", {Valor(n, u"VLR_IPI"_s), s.vIPI}},
        {"vFrete", {Valor(n, u"VLR_FRETE"_s), s.vFrete}},
        {"vOutro", {Valor(n, u"VLR_OUTRAS_DESP"_s), s.vOutro}},
        {"vNF", {Valor(n, u"VLR_TOT_NOTA"_s), s.vProd - s.vDesc + s.vFrete + s.vOutro + s.vIPI}},
    };
    // The message shows both sides, e.g. "total vIPI (1,00) difere da soma dos itens (0,99).".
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
    // Finds the section by a linear search over the sections written so far.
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
    // Precondition: Secao has been called, since m_atual starts at -1.
    void operator()(const QString& Chave, const QString& Valor)
    {
        m_arquivo[m_atual].Chaves.append({Chave, Valor});
    }
    Requisicao Arquivo() const { return m_arquivo; }

private:
    Requisicao m_arquivo;
    // An index rather than an iterator, because append on m_arquivo can move its elements.
    qsizetype m_atual = -1;
};

QString InscricaoEstadual(const LinhaNfe& Nota)
{
    const QString ie = Texto(Nota, u"COD_INSC_ESTADUAL"_s);
    const QString aparada = ie.trimmed();
    // Empty text, or ISENTO or ISENTA with surrounding blanks, is written as ISENTO; other values
    // go through SoNumeros.
    if (ie.isEmpty() || aparada == QLatin1String("ISENTO") || aparada == QLatin1String("ISENTA"))
        return QStringLiteral("ISENTO");
    return SoNumeros(ie);
}

QString DescricaoProduto(const DadosNfe& Dados, const LinhaNfe& Item)
{
    const QString complemento = EspacoSimples(Item, u"COMPLEMENTO_DESC_PROD"_s);
    const QString embalagem = EspacoSimples(Item, u"DES_EMBALAGEM"_s);
    // With the switch 'S' and a stored complement, the complement replaces the product's name. The
    // test uses the raw text, so a complement of blanks still counts.
    if (Dados.IMPRIME_DESC_COMPL_NFE == QLatin1String("S") &&
        !Texto(Item, u"COMPLEMENTO_DESC_PROD"_s).isEmpty())
        return complemento + QStringLiteral("  ") + embalagem;
    return EspacoSimples(Item, u"DES_PRODUTO"_s) + u' ' + complemento + u' ' + embalagem;
}

void EscreveItem(Escritor& w, TipoRequisicao Tipo, const DadosNfe& Dados, int n, const LinhaNfe& Item,
                 const ValoresItem& Valores)
{
    const QString fornecedor = Texto(Item, u"COD_PROD_FORN"_s);
    // The supplier's code replaces COD_PROD_EMB only when the switch is 'S' and the item has one.
    const bool codigoFornecedor =
        Dados.IMPRIME_CODPRODFORN_DANFE == QLatin1String("S") && !fornecedor.isEmpty();
    // The first two characters of the package description, used for both uCom and uTrib.
    const QString unidade = Texto(Item, u"DES_EMBALAGEM"_s).left(2);
    // Table price less the item's VLR_DESC; vProd is the stored VLR_PRODUTO, not derived from this
    // price.
    const QString liquido = NumeroNfe(Valor(Item, u"VLR_PRC_TABELA"_s) - Valor(Item, u"VLR_DESC"_s));

    w.Secao(QStringLiteral("ITEM") + QString::number(n));
    w(u"cProd"_s, codigoFornecedor ? fornecedor : Inteiro(Item, u"COD_PROD_EMB"_s));
    w(u"cEAN"_s, Texto(Item, u"COD_BARRA"_s));
    w(u"xProd"_s, DescricaoProduto(Dados, Item));
    w(u"uCom"_s, unidade);
    w(u"qCom"_s, Numero(Item, u"QTD_VENDA"_s));
    w(u"vUnCom"_s, liquido);
    w(u"vProd"_s, NumeroNfe(Valores.vProd));
    w(u"cEANTrib"_s, {});
    w(u"uTrib"_s, unidade);
    w(u"qTrib"_s, Numero(Item, u"QTD_VENDA"_s));
    w(u"vUnTrib"_s, liquido);
    w(u"vFrete"_s, Numero(Item, u"VLR_FRETE"_s));
    w(u"vOutro"_s, Numero(Item, u"VLR_OUTRAS_DESP"_s));
    // A coupon carries the item's share of a discount only when the coupon has one.
    if (Tipo == TipoRequisicao::NFe || !Valor(*Dados.Nota, u"VLR_DESCONTO_COMERCIAL"_s).isZero())
        w(u"vDesc"_s, Numero(Item, u"VLR_DESCONTO_COMERCIAL"_s));
    w(u"CFOP"_s, Texto(Item, u"COD_CFOP"_s));
    w(u"NCM"_s, Texto(Item, u"NCM"_s));
    w(u"IEST"_s, Numero(Item, u"IEST"_s));
    w(u"IIMPFED"_s, Numero(Item, u"IIMPFED"_s));
    w(u"IMUN"_s, Numero(Item, u"IMUN"_s));
    w(u"INACFED"_s, Numero(Item, u"INACFED"_s));
    w(u"NUM_LOTE"_s, Texto(Item, u"NUM_LOTE"_s));

    w.Secao(QStringLiteral("ICMS") + QString::number(n));
    w(u"orig"_s, u"0"_s);
    w(u"CST"_s, Inteiro(Item, u"COD_CTF"_s));
    w(u"modBC"_s, u"3"_s);
    w(u"vBC"_s, Numero(Item, u"VLR_BASE_ICMS"_s));
    // The rate as a whole number, halves to the even one (12,5 -> 12; 17,5 -> 18).
    const db::Value aliquota = Coluna(Item, u"ALQ_ICMS"_s);
    w(u"pICMS"_s, aliquota.isNull() ? QStringLiteral("0") : NumeroNfe(aliquota.toDecimal().rounded(0)));
    w(u"vICMS"_s, Numero(Item, u"VLR_ICMS"_s));
    w(u"pIPI"_s, Numero(Item, u"PER_IPI"_s));
    // The cent step from ValoresDosItens, so the items add up to ICMSTot's vIPI.
    w(u"vIPI"_s, NumeroNfe(Valores.vIPI));
    w(u"pRedBC"_s, Numero(Item, u"REDUCAO_BASE_ICMS"_s));
}

} // namespace

QString NumeroNfe(const db::Value& Valor)
{
    if (Valor.isNull())
        return QStringLiteral("0");
    db::Decimal d = Valor.toDecimal();
    // The magnitude is taken as unsigned, so even the most negative qint64 yields its digits.
    auto digitos = [](qint64 m) { return QString::number(m < 0 ? quint64(0) - quint64(m) : quint64(m)); };
    const int significativos = int(digitos(d.mantissa()).size());
    // When there are more than 15 digits and some decimals, the excess is rounded off the decimals
    // only: 19 digits at scale 8 are rounded to scale 4.
    if (significativos > 15 && d.scale() > 0)
        d = d.rounded(std::max(0, d.scale() - (significativos - 15)));
    qint64 m = d.mantissa();
    int casas = d.scale();
    // Trailing zeros are dropped: 12,500 (12500, scale 3) becomes 125 at scale 1.
    while (casas > 0 && m % 10 == 0) {
        m /= 10;
        --casas;
    }
    // Padding to casas + 1 digits keeps a 0 before the comma: 1 at scale 5 gives "000001", then
    // "0,00001"; −5 at scale 1 gives "-0,5".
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
    // Computed before Verifica, which checks the header against the same values the items will
    // carry.
    const QList<ValoresItem> valores = ValoresDosItens(Dados.Itens);
    Verifica(Tipo, Dados, valores);
    const bool nfe = Tipo == TipoRequisicao::NFe;
    const LinhaNfe& n = *Dados.Nota;
    Escritor w;

    w.Secao(u"ide"_s);
    w(u"cUF"_s, u"52"_s);
    w(u"natOp"_s, Texto(n, u"DES_CFOP"_s));
    w(u"vENDEDOR"_s, Inteiro(n, u"COD_VENDEDOR"_s) + u'-' + EspacoSimples(n, u"NOM_VENDEDOR"_s) +
                         QStringLiteral("   Fone: ") + Texto(n, u"DES_CELULAR"_s));
    w(u"TIPPGTO"_s, Texto(n, u"DES_TIP_DOC"_s));
    w.Secao(u"DADOSADICIONAIS"_s);
    w(u"INFCOMPLEMENTRARES"_s, EspacoSimples(n, u"MENSAGEM_NF"_s));
    // Reopening ide keeps its keys in one section, written before DADOSADICIONAIS.
    w.Secao(u"ide"_s);
    // Gives "1" when PRZ_MEDIO is above 1 (e.g. 30), else "0".
    w(u"indPag"_s, Coluna(n, u"PRZ_MEDIO"_s).toInt64() > 1 ? u"1"_s : u"0"_s);
    w(u"mod"_s, nfe ? u"55"_s : u"65"_s);
    w(u"serie"_s, u"1"_s);
    w(u"nNF"_s, Inteiro(n, u"COD_NOTA_FISCAL"_s));
    w(u"dEmi"_s, Data(n, u"DAT_EMISSAO"_s));
    w(u"dSaiEnt"_s, Data(n, u"DAT_SAIDA"_s));
    const QString cfop = Texto(n, u"COD_CFOP"_s);
    // Gives "0" when the untrimmed CFOP starts with 1 or 2; "5102", or a leading blank, gives "1".
    w(u"tpNF"_s, cfop.startsWith(u'1') || cfop.startsWith(u'2') ? u"0"_s : u"1"_s);
    w(u"cMunFG"_s, Inteiro(n, u"COD_IBGE"_s));

    w.Secao(u"dest"_s);
    // Only an NFC-e can reach here with the unidentified consumer; its CNPJ is written empty.
    w(u"CNPJ"_s, !nfe && ConsumidorNaoIdentificado(n) ? QString() : Digitos(n, u"COD_CNPJ_CIC"_s));
    w(u"XnOME"_s, Inteiro(n, u"COD_CLIENTE"_s) + u'-' + EspacoSimples(n, u"NOM_RAZAO_SOCIAL"_s));
    w(u"XfANT"_s, EspacoSimples(n, u"NOM_FANTASIA"_s));
    w(u"Email"_s, Texto(n, u"DES_E_MAIL"_s));
    if (nfe) {
        w(u"Email2"_s, Texto(n, u"DES_E_MAIL2"_s));
        w(u"Email3"_s, Texto(n, u"DES_E_MAIL3"_s));
    }

    w.Secao(u"ENDERdEST"_s);
    w(u"xLgr"_s, Texto(n, u"DES_ENDERECO"_s));
    if (nfe)
        w(u"xCpl"_s, Texto(n, u"DES_COMPLEMENTO_ENDERECO"_s));
    w(u"xBairro"_s, Texto(n, u"DES_BAIRRO"_s));
    w(u"cMun"_s, Inteiro(n, u"COD_IBGE"_s));
    w(u"xMun"_s, Texto(n, u"DES_NOME"_s));
    w(u"UF"_s, Texto(n, u"COD_UF"_s));
    w(u"CEP"_s, Digitos(n, u"DES_CEP"_s));
    // An NFC-e writes a fixed country code and name instead of the customer's.
    w(u"cPais"_s, nfe ? Inteiro(n, u"COD_PAIS"_s) : QStringLiteral("1058"));
    w(u"xPais"_s, nfe ? Texto(n, u"NOME"_s) : QStringLiteral("BRASIL"));
    w(u"fone"_s, Texto(n, u"DES_FONE"_s));
    w(u"IE"_s, InscricaoEstadual(n));

    // Titles are written for an NF-e only, numbered from 1, with nDup as document/parcel, e.g.
    // "345/2".
    if (nfe)
        for (int k = 0; k < Dados.Duplicatas.size(); ++k) {
            const LinhaNfe& d = Dados.Duplicatas[k];
            w.Secao(QStringLiteral("COBR") + QString::number(k + 1));
            w(u"nDup"_s, Inteiro(d, u"COD_DOC"_s) + u'/' + Inteiro(d, u"COD_PARC"_s));
            w(u"dVenc"_s, Data(d, u"DAT_VENCIMENTO"_s));
            w(u"vDup"_s, Numero(d, u"VLR_TITULO"_s));
        }

    // valores[i] belongs to Itens[i], since ValoresDosItens appended one entry per item in order.
    for (int i = 0; i < Dados.Itens.size(); ++i)
        EscreveItem(w, Tipo, Dados, i + 1, Dados.Itens[i], valores[i]);

    // These header totals equal the items' sums once Verifica has passed.
    w.Secao(u"ICMSTot"_s);
    w(u"vBC"_s, Numero(n, u"VLR_BASE_ICMS"_s));
    w(u"vICMS"_s, Numero(n, u"VLR_ICMS"_s));
    w(u"vBCST"_s, u"0"_s);
    w(u"vST"_s, u"0"_s);
    w(u"vProd"_s, NumeroNfe(Soma(valores).vProd)); // the items' values: the discount is in vDesc
    w(u"vSeg"_s, u"0"_s);
    w(u"vDesc"_s, Numero(n, u"VLR_DESCONTO_COMERCIAL"_s));
    w(u"vII"_s, u"0"_s);
    w(u"vIPI"_s, Numero(n, u"VLR_IPI"_s));
    w(u"vFrete"_s, Numero(n, u"VLR_FRETE"_s));
    w(u"vOutro"_s, Numero(n, u"VLR_OUTRAS_DESP"_s));
    w(u"vCOFINS"_s, u"0"_s);
    w(u"vNF"_s, Numero(n, u"VLR_TOT_NOTA"_s));

    // Without a carrier, the empty row reads every column as NULL, so the carrier's keys are
    // written empty.
    const LinhaNfe t = Dados.Transportadora.value_or(LinhaNfe());
    w.Secao(u"Transportador"_s);
    w(u"FretePorConta"_s, Inteiro(n, u"FRETE"_s));
    w(u"CnpjCpf"_s, Digitos(t, u"COD_CNPJ_CIC"_s));
    w(u"NomeRazao"_s, Texto(t, u"NOM_RAZAO_SOCIAL"_s));
    w(u"IE"_s, Digitos(t, u"COD_INSC_ESTADUAL"_s));
    w(u"Endereco"_s, Texto(t, u"DES_ENDERECO"_s));
    w(u"Cidade"_s, Texto(t, u"DES_NOME"_s));
    w(u"UF"_s, Texto(t, u"DES_UF"_s));
    // One blank when the carrier has no CNPJ/CPF digits, otherwise the fixed "XXX0000 ".
    w(u"Placa"_s, Digitos(t, u"COD_CNPJ_CIC"_s).isEmpty() ? QStringLiteral(" ") : QStringLiteral("XXX0000 "));
    w(u"RNTC"_s, u" "_s);
    w(u"Quantidade"_s, u"0"_s);
    w(u"Especie"_s, u"0"_s);
    w(u"PesoLiquido"_s, Numero(n, u"VLR_TOT_PESO"_s));
    w(u"PesoBruto"_s, Numero(n, u"VLR_TOT_PESO"_s));
    w(u"Totvol"_s, Numero(n, u"VLR_TOT_VOL"_s));
    return w.Arquivo();
}

QByteArray BytesRequisicao(const Requisicao& Arquivo)
{
    // Written line by line rather than through the INI service, which drops a value's leading blanks:
    // the sender gets "Placa= " and "RNTC= " as the file's tables give them.
    // The text's size first, so that it is built in one piece rather than grown line by line.
    qsizetype tamanho = 0;
    for (const SecaoNfe& s : Arquivo) {
        // Adds 4 for "[", "]", CR and LF; each key adds 3 for "=", CR and LF, so the reserve is
        // the exact length in characters.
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
    // '?' is passed for characters Windows-1252 cannot hold.
    return text::Cp1252::encode(texto, '?');
}
