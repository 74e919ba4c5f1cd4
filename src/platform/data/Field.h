#pragma once

// One column of a dataset, and the value of that column in the dataset's active record.
//
//   CdsBairro.field("COD_BAIRRO").setDisplayLabel("Código").setRequired(true);
//   int cod = CdsBairro.field("COD_BAIRRO").asInteger();
//   CdsPedidoItem.field("VLR_TOTAL").setAsCurrency(total);      // rounded half-even to 4 places
//   QString shown = field.displayText();                          // DisplayFormat, pt-BR
//   auto g = CdsLocal.field("COD_EMP").onValidate.install([](data::Field& f) { ... });
//
// Metadata the database knows (type, size, scale, key) comes from the provider; the rest is set by
// the module or form that owns the dataset.

#include "Event.h"
#include "platform/db/Value.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace data {

class DataSet;

enum class FieldType
{
    Unknown,
    Integer,   // SMALLINT, INTEGER, BIGINT
    String,    // VARCHAR(size)
    FixedChar, // CHAR(size), blank padded
    Decimal,   // NUMERIC / DECIMAL(precision, scale): db::Decimal
    Float,     // FLOAT, DOUBLE PRECISION: double
    Currency,  // in-memory money: db::Decimal with 4 decimals
    Date,
    Time,
    DateTime,
    Boolean,
    Memo,   // text blob
    Blob,   // binary blob
    DataSet // a nested detail dataset
};

enum class FieldKind
{
    Data,         // a column of the data
    Calculated,   // set by onCalcFields, recomputed, never stored
    InternalCalc, // set by onCalcFields or edited, kept in memory, never sent to the database
    Lookup,       // looked up in another dataset by key fields
    Aggregate     // a sum / count over the rows of the dataset
};

// How a column takes part in the statements a provider generates.
struct ProviderFlags
{
    bool inKey = false;   // locates the row in key-only mode
    bool inWhere = true;  // locates the row in where-all mode
    bool inUpdate = true; // written by INSERT and UPDATE
    bool operator==(const ProviderFlags&) const = default;
};

class Field
{
public:
    Field(DataSet* dataSet, const QString& name, FieldType type, int size = 0, int scale = 0,
          FieldKind kind = FieldKind::Data);
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    DataSet& dataSet() const { return *m_dataSet; }
    const QString& name() const { return m_name; }
    FieldType type() const { return m_type; }
    FieldKind kind() const { return m_kind; }
    int size() const { return m_size; }   // characters of a text column
    int scale() const { return m_scale; } // decimals of a Decimal / Currency
    int precision() const { return m_precision; }
    int index() const { return m_index; } // position among the dataset's fields
    bool isCalculated() const { return m_kind == FieldKind::Calculated || m_kind == FieldKind::InternalCalc; }
    bool isText() const;
    bool isNumeric() const;
    bool isBlob() const { return m_type == FieldType::Memo || m_type == FieldType::Blob; }

    // Properties the owner sets; each setter returns the field for chaining.
    QString displayLabel() const { return m_displayLabel.isEmpty() ? m_name : m_displayLabel; }
    Field& setDisplayLabel(const QString& label);
    const QString& displayFormat() const { return m_displayFormat; }
    Field& setDisplayFormat(const QString& format);
    const QString& editFormat() const { return m_editFormat; }
    Field& setEditFormat(const QString& format);
    const QString& editMask() const { return m_editMask; }
    Field& setEditMask(const QString& mask); // "!99/99/9999;1;_": see EditMask
    bool isRequired() const { return m_required; }
    Field& setRequired(bool required);
    bool isReadOnly() const { return m_readOnly; }
    Field& setReadOnly(bool readOnly);
    bool isVisible() const { return m_visible; }
    Field& setVisible(bool visible);
    int displayWidth() const; // characters; the size of a text field unless set
    Field& setDisplayWidth(int width);
    // An ordinary large value of the field, for sizing what shows its values: seven whole digits with
    // every decimal of its scale, a late date and time, False; null for texts and blobs (their
    // display width says how wide they show).
    db::Value sampleValue() const;
    const QString& defaultExpression() const { return m_defaultExpression; }
    Field& setDefaultExpression(const QString& expression); // a constant: "0", "'S'"
    const std::optional<db::Value>& minValue() const { return m_minValue; }
    const std::optional<db::Value>& maxValue() const { return m_maxValue; }
    Field& setRange(const db::Value& minValue, const db::Value& maxValue); // refused outside
    // Flags set here stay: a later first open does not replace them with the column's.
    ProviderFlags providerFlags() const { return m_providerFlags; }
    Field& setProviderFlags(ProviderFlags flags);
    Field& setInKey(bool inKey);

    // Lookup fields: the value of `resultField` in `lookupDataSet` whose `lookupKeyFields` equal this
    // dataset's `keyFields` ("COD_PRODUTO;COD_EMBALAGEM"). Setting one sets the key fields to the keys
    // of the lookup row that shows the value (an empty value clears them; a value no row shows is
    // refused).
    DataSet* lookupDataSet() const { return m_lookupDataSet; }
    const QString& keyFields() const { return m_keyFields; }
    const QString& lookupKeyFields() const { return m_lookupKeyFields; }
    const QString& lookupResultField() const { return m_lookupResultField; }
    // Aggregates: "sum(VLR_TOTAL + Vlr_tot_ipi)", "count(COD_PROD_EMB)".
    const QString& expression() const { return m_expression; }

    // Value of the active record (the edited copy while editing).
    db::Value value() const;
    void setValue(const db::Value& value); // converts to the field's type; validates; cuts texts
    bool isNull() const { return value().isNull(); }
    void clear() { setValue(db::Value()); }
    db::Value oldValue() const; // as read from the database (or the current value when unchanged)

    QString asString() const;
    qint64 asInteger() const; // decimals dropped
    double asFloat() const;
    db::Decimal asCurrency() const; // 4 decimals
    db::Decimal asDecimal() const;
    QDate asDate() const;
    QTime asTime() const;
    QDateTime asDateTime() const;
    bool asBoolean() const;
    QByteArray asBytes() const;
    void setAsString(const QString& v) { setValue(v); }
    void setAsInteger(qint64 v) { setValue(v); }
    void setAsFloat(double v) { setValue(v); }
    void setAsCurrency(const db::Decimal& v); // rounded half-even to 4 decimals first
    void setAsDateTime(const QDateTime& v) { setValue(v); }
    void setAsBoolean(bool v) { setValue(v); }

    // Texts for controls. displayText: DisplayFormat (pt-BR). editText: EditFormat, or the text the
    // edit mask shows. setText: what a control typed (pt-BR numbers and dates, mask literals
    // dropped unless the mask keeps them); an empty text clears.
    QString displayText() const;
    QString editText() const;
    void setText(const QString& text);
    QString formatValue(const db::Value& value) const; // displayText of any value of this field

    // One control bound to the field takes the focus: the first one, through enabled data sources,
    // that is shown (on any tab page) and enabled (DataSource::focusRequested).
    void focusControl();

    // Runs whenever a value is set; throw (data::Abort or an error) to refuse it.
    Event<Field&> onValidate;

    // Conversion of any value to this field's type (texts cut to size, currency rounded).
    db::Value convert(const db::Value& value) const;

private:
    friend class DataSet;
    friend class ClientDataSet;
    void checkRange(const db::Value& value) const;

    DataSet* m_dataSet;
    QString m_name;
    FieldType m_type;
    FieldKind m_kind;
    int m_size;
    int m_scale;
    int m_precision = 15;
    int m_index = -1; // among the fields
    int m_slot = -1;  // in the record values (-1: aggregate / nested)
    QString m_displayLabel;
    QString m_displayFormat;
    QString m_editFormat;
    QString m_editMask;
    bool m_required = false;
    bool m_readOnly = false;
    bool m_visible = true;
    int m_displayWidth = 0;
    QString m_defaultExpression;
    std::optional<db::Value> m_minValue;
    std::optional<db::Value> m_maxValue;
    ProviderFlags m_providerFlags;
    bool m_flagsSet = false; // by code: the columns' flags do not replace them
    bool m_declared = false; // ClientDataSet::declareField: checked against the columns on open
    QString m_table;         // where the provider read it from
    QString m_column;
    DataSet* m_lookupDataSet = nullptr;
    QString m_keyFields;
    QString m_lookupKeyFields;
    QString m_lookupResultField;
    QString m_expression;
};

} // namespace data
