#pragma once

// The expressions of computed items:
//
//   'Página ' + Page                    text and numbers joined with +
//   Sum(VLR_TITULO)  Count()            totals of the rows printed in the band's scope
//   Sum(QTD_VENDA * VLR_PRC_TABELA)     arithmetic with + - * on exact decimals
//   DES_NOME + ' - ' + COD_UF           fields of the band's connection
//   RvEmpresa.NOM_RAZAO_SOCIAL          a field of another connection
//   Date  Time                          when the report started
//
// Names are not case-sensitive. Numbers stay exact unless a value is a double.

#include "platform/db/Value.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

namespace report {

// A field an expression reads; the engine fills in where to find it.
struct FieldRef
{
    QString connection; // empty: the band's own connection
    QString column;
    int source = -1;
    int slot = -1;
};

class ExpressionContext
{
public:
    virtual ~ExpressionContext() = default;
    virtual db::Value field(const FieldRef& ref) const = 0;
    virtual int pageNumber() const = 0;
    virtual QDateTime started() const = 0;
};

class Expression
{
public:
    // Throws report::Error on a syntax error.
    explicit Expression(const QString& text);
    ~Expression();
    Expression(Expression&&) noexcept;
    Expression& operator=(Expression&&) noexcept;

    const QString& text() const { return m_text; }
    db::Value evaluate(const ExpressionContext& context) const;

    // Totals: every Sum and Count of the expression adds the context's current row, or starts over.
    bool hasAggregates() const { return !m_aggregates.isEmpty(); }
    void accumulate(const ExpressionContext& context);
    void reset();

    const QList<FieldRef*>& fields() const { return m_fields; }

    struct Node;

private:
    QString m_text;
    std::unique_ptr<Node> m_root;
    QList<Node*> m_aggregates;
    QList<FieldRef*> m_fields;
};

} // namespace report
