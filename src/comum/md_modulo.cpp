#include "md_modulo.h"

std::unique_ptr<Tdm_modulo> dm_modulo;

void Tdm_modulo::Conecta(const db::ConnectionParams& params)
{
    m_conexao.open(params);
}

bool Tdm_modulo::TabelaNaoExiste(const QString& Tabela)
{
    const db::Value qtde = m_conexao.scalar("SELECT COUNT(*) \"QTDE\" \n"
                                            "FROM RDB$RELATIONS \n"
                                            "WHERE RDB$RELATION_NAME = :TABELA  ",
                                            {Tabela});
    return qtde.toInt() <= 0;
}

bool Tdm_modulo::CampoNaoExiste(const QString& Tabela, const QString& Campo)
{
    const db::Value qtde = m_conexao.scalar("SELECT COUNT(*) \"QTDE\"\n"
                                            "  FROM RDB$RELATION_FIELDS\n"
                                            "  WHERE (RDB$RELATION_NAME = :TABELA)AND\n"
                                            "        (RDB$FIELD_NAME = :CAMPO)",
                                            {Tabela, Campo});
    return qtde.toInt() <= 0;
}

void Tdm_modulo::CriaTabelaCampos()
{
    if (TabelaNaoExiste("NOMEDATABELA"))
        m_conexao.execute("create table NOMEDATABELA(id integer)");
    if (CampoNaoExiste("NOMEDATABELA", "NOMECAMPO"))
        m_conexao.execute("alter table NOMEDATABELA add NOMECAMPO varchar(20)");
    if (CampoNaoExiste("NOMEDATABELA", "NOMECAMPO2"))
        m_conexao.execute("alter table NOMEDATABELA add nomecampo2 varchar(10)");
}

QUrl Tdm_modulo::ArquivoVersao() const
{
    QString servidor = ServidorAtualizacao.trimmed();
    if (servidor.isEmpty())
        return {};
    while (servidor.endsWith(u'/'))
        servidor.chop(1);
    if (!servidor.contains(QStringLiteral("://")))
        servidor.prepend(QStringLiteral("http://"));
    return QUrl(servidor + QStringLiteral("/atualizacao/validaversao.txt"));
}

QString Tdm_modulo::VersaoDisponivel(const QString& Seletor)
{
    // Position (from 0) of the four characters of each selector.
    const int inicio = Seletor == u"1" ? 2 : Seletor == u"2" ? 9 : Seletor == u"8" ? 51 : -1;
    const QUrl arquivo = ArquivoVersao();
    if (inicio < 0 || arquivo.isEmpty())
        return {};
    const sys::Http::Response resposta = sys::Http::get(arquivo, LimiteAtualizacaoMs);
    if (!resposta.ok)
        return {};
    const QString texto = resposta.text();
    return texto.size() >= inicio + 4 ? texto.mid(inicio, 4) : QString();
}
