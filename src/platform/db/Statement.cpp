/*
 * Wraps one prepared Firebird statement: named ":name" placeholders become "?" at construction,
 * values are encoded into the input message buffer laid out by the input metadata, and rows are
 * decoded from the output buffer into Values. Engine calls go through the connection's serve, and
 * the statement is prepared again whenever the connection's generation has changed, keeping its
 * bound values when the message length is unchanged. The transaction used is the connection's
 * explicit one, its shared read-only reader, or an automatic one the statement commits or rolls
 * back itself. A prepare or read cut short by ServerUnavailable is tried once more on a new
 * attachment when the connection allows it.
 */
#include "Statement.h"

#include "Connection.h"
#include "FirebirdApi.h"

#include <QScopeGuard>
#include <algorithm>
#include <cstring>
#include <ibase.h>
#include <vector>

using namespace Firebird;

namespace db {

namespace {

constexpr int JulianDayOfIscEpoch = 2400001; // 1858-11-17, day zero of ISC_DATE

ISC_DATE encodeDate(const QDate& d)
{
    // Dates before 1858-11-17 give negative day numbers, and decodeDate adds the same offset back.
    return ISC_DATE(d.toJulianDay() - JulianDayOfIscEpoch);
}

QDate decodeDate(ISC_DATE d)
{
    return QDate::fromJulianDay(qint64(d) + JulianDayOfIscEpoch);
}

ISC_TIME encodeTime(const QTime& t)
{
    // ISC_TIME counts ten-thousandths of a second since midnight, so 00:00:01.5 is 1500 ms and
    // 15000 units; decodeTime divides by 10 and drops the last digit.
    return ISC_TIME(t.msecsSinceStartOfDay()) * 10;
}

QTime decodeTime(ISC_TIME t)
{
    return QTime::fromMSecsSinceStartOfDay(int(t / 10));
}

// Bytes per character of a character set id, for the character length of text columns.
int bytesPerChar(unsigned charSet)
{
    // A UTF8 CHAR(10) reports a length of 40 bytes, which gives 10 characters after dividing by 4.
    switch (charSet) {
    case 3: // UNICODE_FSS
        return 3;
    case 4: // UTF8
        return 4;
    default:
        return 1;
    }
}

Type typeOf(unsigned sqlType, int subType, int scale)
{
    switch (sqlType) {
    case SQL_SHORT:
        // A non-zero scale on an integer type marks a fixed-point value, reported as Numeric
        // whatever its width.
        return scale ? Type::Numeric : Type::SmallInt;
    case SQL_LONG:
        return scale ? Type::Numeric : Type::Integer;
    case SQL_INT64:
        return scale ? Type::Numeric : Type::BigInt;
    case SQL_FLOAT:
        return Type::Float;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return Type::Double;
    case SQL_TEXT:
        return Type::Char;
    case SQL_VARYING:
        return Type::VarChar;
    case SQL_TYPE_DATE:
        return Type::Date;
    case SQL_TYPE_TIME:
        return Type::Time;
    case SQL_TIMESTAMP:
        return Type::Timestamp;
    case SQL_BLOB:
        // Sub-type 1 is text, so it is reported as TextBlob and decoded as UTF-8 on reading.
        return subType == 1 ? Type::TextBlob : Type::Blob;
    case SQL_BOOLEAN:
        return Type::Boolean;
    default:
        return Type::Unknown;
    }
}

// The first `count` words of the text, upper-cased.
QStringList leadingWords(const QString& sql, int count)
{
    // A word is a run of letters; any character that is neither letter nor blank stops the scan,
    // so text starting with a comment or a parenthesis yields no words.
    QStringList words;
    QString word;
    for (QChar c : sql) {
        if (c.isLetter()) {
            word.append(c.toUpper());
            continue;
        }
        if (!word.isEmpty()) {
            words.append(std::exchange(word, {}));
            if (words.size() == count)
                return words;
        }
        if (!c.isSpace())
            break;
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

// Sent as written: DDL takes no parameters, and procedure or trigger bodies use ":name" for their own
// variables; so does an execute block without a parameter list ("execute block as ...").
bool takesNoParameters(const QString& sql)
{
    static const QStringList keywords = {"CREATE", "ALTER",  "RECREATE", "DROP",   "COMMENT",
                                         "GRANT",  "REVOKE", "SET",      "DECLARE"};
    const QStringList words = leadingWords(sql, 3);
    // Needs exactly those three words, so "execute block (a int = :x) as" stops at "(" with two
    // words and its parameters are parsed.
    if (words.size() == 3 && words[0] == u"EXECUTE" && words[1] == u"BLOCK" && words[2] == u"AS")
        return true;
    return !words.isEmpty() && keywords.contains(words[0]);
}

// One slot of a message buffer: where a parameter or column lives and what it is.
struct Slot
{
    unsigned type = 0;
    int subType = 0;
    int scale = 0;
    unsigned length = 0;
    unsigned charSet = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

std::vector<Slot> slotsOf(IMessageMetadata* meta)
{
    return fb::call([&](fb::Status* st) {
        std::vector<Slot> result(meta->getCount(st));
        for (unsigned i = 0; i < result.size(); ++i) {
            Slot& s = result[i];
            // Clears the low bit, which the Firebird API sets on nullable types, so a nullable
            // SQL_LONG compares equal to SQL_LONG.
            s.type = meta->getType(st, i) & ~1u;
            s.subType = meta->getSubType(st, i);
            s.scale = meta->getScale(st, i);
            s.length = meta->getLength(st, i);
            s.charSet = meta->getCharSet(st, i);
            // Byte positions inside the message buffer; nullOffset points to the short null
            // indicator of the same item.
            s.offset = meta->getOffset(st, i);
            s.nullOffset = meta->getNullOffset(st, i);
        }
        return result;
    });
}

} // namespace

// Owns the engine handles of one statement and the buffers they read and write; every handle here
// is given back by Statement::release.
struct Statement::Impl
{
    Connection* connection = nullptr;
    IStatement* statement = nullptr;
    IMessageMetadata* inMeta = nullptr;
    IMessageMetadata* outMeta = nullptr;
    std::vector<Slot> inSlots;
    std::vector<Slot> outSlots;
    std::vector<unsigned char> inBuffer;
    std::vector<unsigned char> outBuffer;
    // Parallel lists: for "where a = :x or b = :x and c = :y" names is [x, y] and namePlaces is
    // [[0, 1], [2]], the numbers being positions of "?" and so of input message items.
    QStringList names;            // distinct parameter names
    QList<QList<int>> namePlaces; // placeholder positions of each name
    // Indexed by parameter position and grown only as far as the highest blob bound, so it may be
    // shorter than inSlots.
    QList<Value> blobValues;      // blob parameters, written when the statement runs
    unsigned statementType = 0;
    QList<Column> columns;
    QList<Value> row;
    IResultSet* cursor = nullptr;
    ITransaction* autoTransaction = nullptr; // the statement's own, outside an explicit transaction
    // The engine keeps the monitoring tables as a transaction first read them: a statement that reads
    // them reads in a transaction of its own, never in the connection's reader.
    bool readsMonitoring = false;
    bool readsOnly = false;
    ITransaction* cursorTransaction = nullptr;
    bool pendingRow = false; // EXECUTE PROCEDURE / RETURNING: one row already in outBuffer
    bool kept = false;       // run again by its owner until the KeepPrepared scope ends
    // After a non-query it is -1 until the server is asked; for a query it counts the rows fetched
    // so far, and next() treats 0 as nothing read yet.
    int affected = 0;
    QString text;           // the SQL sent to the server
    quint64 generation = 0; // the connection's attachment it was prepared on
    bool rowsLost = false;  // its rows were being read when the connection was lost
    bool readAgain = false; // reading again on a new attachment

    // Runs a call to the engine, on the connection's thread for a server.
    template <class F> auto serve(F&& call) -> decltype(call())
    {
        return connection->serve(std::forward<F>(call));
    }

    void requireConnection() const
    {
        if (!connection) // its connection closed
            throw Error(QStringLiteral("A conexão com o banco de dados não está aberta"));
    }

    // Chooses in order: the explicit transaction, the shared reader for a read-only use that does
    // not read monitoring tables, or an automatic transaction started once and reused until
    // finishAuto.
    ITransaction* transaction(bool readOnly)
    {
        requireConnection();
        ++connection->m_uses;
        connection->requireAttached();
        if (ITransaction* t = connection->explicitTransaction())
            return t;
        if (readOnly && !readsMonitoring)
            return connection->reader();
        if (!autoTransaction)
            autoTransaction = connection->beginAutoTransaction(readOnly);
        return autoTransaction;
    }

    // The pointer is cleared before the engine call, so a commit that throws leaves nothing to
    // finish again; commit errors propagate, while a failed rollback just releases the handle.
    void finishAuto(bool ok)
    {
        if (!autoTransaction)
            return;
        ITransaction* t = autoTransaction;
        autoTransaction = nullptr;
        if (ok) {
            serve([&] { fb::call([&](fb::Status* st) { t->commit(st); }); });
        } else {
            serve([&] {
                fb::StatusGuard status;
                try {
                    t->rollback(&status);
                } catch (const FbException&) {
                    t->release();
                }
            });
        }
    }

    // Always clears the cursor transaction and any pending row and ends the automatic transaction,
    // committing it when ok is true.
    void closeCursor(bool ok)
    {
        if (cursor) {
            IResultSet* rs = cursor;
            cursor = nullptr;
            serve([&] {
                fb::StatusGuard status;
                try {
                    rs->close(&status);
                } catch (const FbException&) {
                    rs->release();
                }
            });
        }
        cursorTransaction = nullptr;
        pendingRow = false;
        finishAuto(ok);
    }

    void prepare(ITransaction* tra);
    void writeParameter(int index, const Value& v);
    QByteArray encodeText(const Value& v, const Slot& s) const;
    ISC_QUAD writeBlob(ITransaction* tra, const Value& v, const Slot& s);
    void readRow(ITransaction* tra);
    Value readColumn(ITransaction* tra, const Slot& s);
};

// Copies the SQL with each ":name" replaced by "?" and, when names is given, appends each name in
// order of appearance, repeats included; quoted text, identifiers and comments are copied
// untouched. "select :a, ':b' from t where c = :a" gives "select ?, ':b' from t where c = ?" and
// names [a, a].
QString Statement::parseParameters(const QString& sql, QStringList* names)
{
    QString out;
    out.reserve(sql.size());
    const int n = sql.size();
    for (int i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') { // quoted text or identifier, doubled quotes inside
            int j = i + 1;
            // Stops at a quote not followed by a second one; a doubled quote is stepped over as
            // two characters. An unclosed quote copies the rest of the text.
            while (j < n && !(sql[j] == c && !(j + 1 < n && sql[j + 1] == c)))
                j += (sql[j] == c) ? 2 : 1;
            out.append(QStringView(sql).mid(i, j + 1 - i));
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            int j = sql.indexOf(u'\n', i);
            j = j < 0 ? n : j;
            out.append(QStringView(sql).mid(i, j - i));
            i = j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            int j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out.append(QStringView(sql).mid(i, j - i));
            i = j;
        } else if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            int j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'$'))
                ++j;
            if (names)
                names->append(sql.mid(i + 1, j - i - 1));
            out.append(u'?');
            i = j;
        } else {
            out.append(c);
            ++i;
        }
    }
    return out;
}

Statement::Statement(Connection& connection, const QString& sql) : m_sql(sql), d(std::make_unique<Impl>())
{
    connection.requireOpen();
    d->connection = &connection;
    // Any occurrence of "MON$", even inside a string literal or comment, sends the statement's
    // reads to an automatic transaction.
    d->readsMonitoring = sql.contains(QLatin1String("MON$"), Qt::CaseInsensitive);
    QStringList placeholders;
    const QString text = takesNoParameters(sql) ? sql : parseParameters(sql, &placeholders);
    for (int i = 0; i < placeholders.size(); ++i) {
        int k = -1;
        // Names compare without regard to case, so ":x" and ":X" share one entry and receive the
        // same value.
        for (int j = 0; j < d->names.size(); ++j)
            if (d->names[j].compare(placeholders[i], Qt::CaseInsensitive) == 0)
                k = j;
        if (k < 0) {
            d->names.append(placeholders[i]);
            d->namePlaces.append(QList<int>());
            k = int(d->names.size()) - 1;
        }
        d->namePlaces[k].append(i);
    }

    d->text = text;
    prepareOnServer();
    // Unbound parameters are NULL.
    clearBindings();
    connection.m_statements.append(this);
}

void Statement::Impl::prepare(ITransaction* tra)
{
    columns.clear();
    fb::call([&](fb::Status* st) {
        const QByteArray utf8 = text.toUtf8();
        // Sent as UTF-8 in SQL dialect 3, asking for the metadata in the same round trip.
        statement = connection->attachment()->prepare(st, tra, unsigned(utf8.size()), utf8.constData(), 3,
                                                      IStatement::PREPARE_PREFETCH_METADATA);
        statementType = statement->getType(st);
        inMeta = statement->getInputMetadata(st);
        outMeta = statement->getOutputMetadata(st);
        inBuffer.assign(inMeta->getMessageLength(st), 0);
        outBuffer.assign(outMeta->getMessageLength(st), 0);
        const unsigned count = outMeta->getCount(st);
        for (unsigned i = 0; i < count; ++i) {
            Column c;
            c.name = QString::fromUtf8(outMeta->getField(st, i));
            c.alias = QString::fromUtf8(outMeta->getAlias(st, i));
            c.relation = QString::fromUtf8(outMeta->getRelation(st, i));
            const unsigned type = outMeta->getType(st, i) & ~1u;
            const int scale = outMeta->getScale(st, i);
            c.type = typeOf(type, outMeta->getSubType(st, i), scale);
            // Firebird scales are negative, so a NUMERIC(10,2) column reports -2 and stores 2
            // here.
            c.scale = -scale;
            const unsigned length = outMeta->getLength(st, i);
            // Text sizes are characters: a UTF8 VARCHAR(10) has a length of 40 bytes and a size of
            // 10; other types keep their byte length.
            c.size = (type == SQL_TEXT || type == SQL_VARYING)
                         ? int(length) / bytesPerChar(outMeta->getCharSet(st, i))
                         : int(length);
            c.nullable = outMeta->isNullable(st, i);
            columns.append(c);
        }
    });
    inSlots = slotsOf(inMeta);
    outSlots = slotsOf(outMeta);
    // Recorded so ensurePrepared and isPrepared can tell whether the attachment has been replaced
    // since.
    generation = connection->generation();
}

void Statement::prepareOnServer()
{
    // Prepared inside a read-only transaction; the automatic transaction, if one was started, is
    // committed on success and rolled back on failure.
    for (int attempt = 0;; ++attempt) {
        ITransaction* tra = d->transaction(true);
        try {
            d->serve([&] { d->prepare(tra); });
        } catch (const ServerUnavailable&) {
            d->finishAuto(false);
            release();
            // Only the first attempt is repeated, so a second lost attachment propagates the
            // error.
            if (attempt == 0 && d->connection->mayAttachAgain())
                continue; // nothing was done on the server: again on a new attachment
            throw;
        } catch (...) {
            d->finishAuto(false);
            release();
            throw;
        }
        d->finishAuto(true);
        return;
    }
}

void Statement::ensurePrepared()
{
    d->requireConnection();
    if (d->statement && d->generation == d->connection->generation())
        return;
    // Prepared on an attachment that was lost: again on the new one, with the values bound.
    std::vector<unsigned char> bound = std::move(d->inBuffer);
    release();
    prepareOnServer();
    if (bound.size() == d->inBuffer.size())
        d->inBuffer = std::move(bound);
    else
        clearBindings();
}

void Statement::suspend()
{
    // Only an idle statement is let go of: no open cursor, no automatic transaction and no row
    // waiting to be read.
    if (!d->statement || d->cursor || d->autoTransaction || d->pendingRow)
        return;
    // Asked first because rowsAffected can only ask the server while the statement handle exists,
    // and release frees it.
    if (d->affected < 0) // asked of the server while it can answer
        rowsAffected();
    release(); // prepared again as it next runs (ensurePrepared), its values bound kept
}

void Statement::lose()
{
    // Set so next() reports the lost rows instead of answering that there are none.
    d->rowsLost = d->cursor != nullptr;
    release();
    d->pendingRow = false;
}

Statement::~Statement()
{
    // Exceptions are swallowed because a destructor must not throw; the statement leaves the
    // connection's list only while it still has one.
    try {
        close();
        release();
    } catch (...) {
    }
    if (d->connection)
        d->connection->m_statements.removeOne(this);
}

bool Statement::readsIn(const ITransaction* transaction) const
{
    return d->cursor && d->cursorTransaction == transaction;
}

bool Statement::isPrepared() const
{
    return d->statement != nullptr && d->connection && d->generation == d->connection->generation();
}

Connection& Statement::connection() const
{
    return *d->connection;
}

void Statement::keep()
{
    // Kept only when the connection is in a scope that keeps statements prepared.
    d->kept = d->connection->keepsPrepared();
}

bool Statement::isKept() const
{
    return d->kept && isPrepared();
}

void Statement::endKeeping()
{
    if (!d->kept)
        return;
    d->kept = false;
    if (!d->cursor) // one still reading rows is let go of by its owner when they close
        release();
}

void Statement::detach()
{
    // Released while the connection is still set, so the handles are freed through it before the
    // pointer is cleared.
    release();
    d->connection = nullptr; // an owner may keep the statement past its connection's end
}

void Statement::release()
{
    // Gives back cursor, automatic transaction, metadata and statement handles; a statement whose
    // free fails is released instead so the handle is not kept.
    auto letGo = [this] {
        if (d->cursor) {
            d->cursor->release();
            d->cursor = nullptr;
        }
        if (d->autoTransaction) {
            d->autoTransaction->release();
            d->autoTransaction = nullptr;
        }
        if (d->inMeta)
            d->inMeta->release();
        if (d->outMeta)
            d->outMeta->release();
        d->inMeta = d->outMeta = nullptr;
        if (d->statement) {
            fb::StatusGuard status;
            try {
                d->statement->free(&status);
            } catch (const FbException&) {
                d->statement->release();
            }
            d->statement = nullptr;
        }
    };
    // Without a connection the handles are let go of directly, since serve cannot be reached.
    if (!d->connection)
        letGo();
    else
        d->serve(letGo);
}

const QStringList& Statement::parameterNames() const
{
    return d->names;
}

int Statement::parameterCount() const
{
    return int(d->inSlots.size());
}

Type Statement::parameterType(int index) const
{
    const Slot& s = d->inSlots.at(size_t(index));
    return typeOf(s.type, s.subType, s.scale);
}

// Writes the value into every position the name occupies.
void Statement::bind(const QString& name, const Value& value)
{
    for (int k = 0; k < d->names.size(); ++k) {
        if (d->names[k].compare(name, Qt::CaseInsensitive) == 0) {
            for (int place : std::as_const(d->namePlaces[k]))
                d->writeParameter(place, value);
            return;
        }
    }
    throw Error(QStringLiteral("Parâmetro %1 não existe").arg(name));
}

void Statement::bind(int index, const Value& value)
{
    if (index < 0 || size_t(index) >= d->inSlots.size())
        throw Error(QStringLiteral("Parâmetro %1 não existe").arg(index));
    d->writeParameter(index, value);
}

void Statement::bindAll(const QList<Value>& values)
{
    // Binds by name when there is one value per distinct name, so ":a, :b, :a" takes two values;
    // otherwise values go to positions 0, 1, 2 and so on.
    if (!d->names.isEmpty() && d->names.size() == values.size()) {
        for (int k = 0; k < values.size(); ++k)
            bind(d->names[k], values[k]);
        return;
    }
    for (int i = 0; i < values.size(); ++i)
        bind(i, values[i]);
}

void Statement::clearBindings()
{
    for (const Slot& s : d->inSlots)
        *reinterpret_cast<short*>(&d->inBuffer[s.nullOffset]) = -1;
    d->blobValues.clear();
}

QByteArray Statement::Impl::encodeText(const Value& v, const Slot& s) const
{
    // Raw bytes go in unchanged, dates as yyyy-MM-dd text, and everything else as UTF-8.
    if (v.kind() == Value::Kind::Bytes || s.charSet == 1) // OCTETS
        return v.toBytes();
    if (v.kind() == Value::Kind::Date)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8();
    return v.toString().toUtf8();
}

void Statement::Impl::writeParameter(int index, const Value& v)
{
    const Slot& s = inSlots[size_t(index)];
    unsigned char* p = &inBuffer[s.offset];
    short& null = *reinterpret_cast<short*>(&inBuffer[s.nullOffset]);
    if (v.isNull()) {
        null = -1;
        return;
    }
    null = 0;
    switch (s.type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        // The precision passed is the digit count of the storage type: 4, 9 or 18, and at most 15
        // for a scaled column.
        const int precision = s.type == SQL_SHORT ? 4 : (s.type == SQL_LONG ? 9 : 18);
        qint64 m;
        if (v.kind() == Value::Kind::Integer && s.scale == 0) {
            m = v.toInt64();
            const qint64 limit = s.type == SQL_SHORT ? 32767 : (s.type == SQL_LONG ? 2147483647 : INT64_MAX);
            // A plain integer is checked against the native width, so 40000 into a SMALLINT throws
            // ValueTooLarge.
            if (m > limit || m < -limit - 1)
                throw ValueTooLarge(QStringLiteral("O valor %1 excede o limite da coluna").arg(m));
        } else {
            const Decimal dec = v.kind() == Value::Kind::Text ? Decimal::parse(v.toString()) : v.toDecimal();
            // The mantissa is stored with -scale decimal places, so 12.34 in a scale -2 column is
            // stored as 1234, matching readColumn's Decimal(m, -scale).
            m = dec.toColumn(-s.scale, s.scale ? std::min(precision, 15) : precision).mantissa();
        }
        if (s.type == SQL_SHORT)
            *reinterpret_cast<qint16*>(p) = qint16(m);
        else if (s.type == SQL_LONG)
            *reinterpret_cast<qint32*>(p) = qint32(m);
        else
            *reinterpret_cast<qint64*>(p) = m;
        break;
    }
    case SQL_FLOAT:
        *reinterpret_cast<float*>(p) = float(v.toDouble());
        break;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        *reinterpret_cast<double*>(p) = v.toDouble();
        break;
    case SQL_TEXT: {
        const QByteArray bytes = encodeText(v, s);
        // The limit is the slot's length in bytes, so multibyte UTF-8 text fills a column sooner
        // than its character count suggests.
        if (unsigned(bytes.size()) > s.length)
            throw ValueTooLarge(QStringLiteral("Texto longo demais para o parâmetro: %1").arg(v.toString()));
        std::memcpy(p, bytes.constData(), size_t(bytes.size()));
        // CHAR is blank-padded to the full byte length of the slot.
        std::memset(p + bytes.size(), ' ', s.length - unsigned(bytes.size()));
        break;
    }
    case SQL_VARYING: {
        const QByteArray bytes = encodeText(v, s);
        if (unsigned(bytes.size()) > s.length)
            throw ValueTooLarge(QStringLiteral("Texto longo demais para o parâmetro: %1").arg(v.toString()));
        *reinterpret_cast<quint16*>(p) = quint16(bytes.size());
        std::memcpy(p + 2, bytes.constData(), size_t(bytes.size()));
        break;
    }
    case SQL_TYPE_DATE:
        *reinterpret_cast<ISC_DATE*>(p) = encodeDate(v.toDate());
        break;
    case SQL_TYPE_TIME:
        *reinterpret_cast<ISC_TIME*>(p) = encodeTime(v.toTime());
        break;
    case SQL_TIMESTAMP: {
        const QDateTime dt = v.toDateTime();
        auto* ts = reinterpret_cast<ISC_TIMESTAMP*>(p);
        ts->timestamp_date = encodeDate(dt.date());
        ts->timestamp_time = encodeTime(dt.time());
        break;
    }
    case SQL_BOOLEAN:
        *reinterpret_cast<FB_BOOLEAN*>(p) = v.toBool() ? FB_TRUE : FB_FALSE;
        break;
    // Only the value is kept; the blob is created in the statement's transaction during execute,
    // which then puts its id in the buffer.
    case SQL_BLOB:
        // Written into the transaction the statement runs in, at execute().
        while (blobValues.size() <= index)
            blobValues.append(Value());
        blobValues[index] = v;
        break;
    case SQL_NULL:
        break;
    default:
        throw Error(QStringLiteral("Tipo de parâmetro não suportado"));
    }
}

ISC_QUAD Statement::Impl::writeBlob(ITransaction* tra, const Value& v, const Slot& s)
{
    // Text blobs (sub-type 1) are written as UTF-8, others as raw bytes.
    const QByteArray bytes =
        (v.kind() == Value::Kind::Bytes || s.subType != 1) ? v.toBytes() : v.toString().toUtf8();
    return serve([&] {
        return fb::call([&](fb::Status* st) {
            ISC_QUAD id;
            IBlob* blob = connection->attachment()->createBlob(st, tra, &id, 0, nullptr);
            // Written in 32768-byte segments, so 70000 bytes go as 32768, 32768 and 4464; an empty
            // value makes an empty blob.
            for (qsizetype at = 0; at < bytes.size(); at += 32768) {
                const qsizetype n = std::min<qsizetype>(32768, bytes.size() - at);
                blob->putSegment(st, unsigned(n), bytes.constData() + at);
            }
            blob->close(st);
            return id;
        });
    });
}

void Statement::execute()
{
    // Closing first ends any previous read and commits its automatic transaction before running
    // again.
    close();
    d->affected = 0;
    d->rowsLost = false;
    ensurePrepared(); // let go of while its connection was idle or lost: prepared again first
    // A query outside a transaction reads in a read-only one; a blob parameter must be written first,
    // which takes a writable one.
    const bool blobs =
        std::any_of(d->blobValues.cbegin(), d->blobValues.cend(), [](const Value& v) { return !v.isNull(); });
    // What the reader read stays in use while it lives: a definition changed on this connection
    // finds it ended first, when no rows are being read in it.
    if (d->statementType == isc_info_sql_stmt_ddl)
        d->connection->endIdleReader();
    for (int attempt = 0;; ++attempt) {
        ITransaction* tra =
            d->transaction((d->statementType == isc_info_sql_stmt_select || d->readsOnly) && !blobs);
        // Only a read in the shared reader is repeated after a lost connection.
        const bool reading = tra == d->connection->m_reader;
        try {
            for (int i = 0; i < d->blobValues.size(); ++i) {
                const Slot& s = d->inSlots[size_t(i)];
                short null = *reinterpret_cast<short*>(&d->inBuffer[s.nullOffset]);
                // A slot whose null indicator is set, or whose kept value is NULL, gets no blob.
                if (s.type == SQL_BLOB && !null && !d->blobValues[i].isNull())
                    *reinterpret_cast<ISC_QUAD*>(&d->inBuffer[s.offset]) =
                        d->writeBlob(tra, d->blobValues[i], s);
            }
            d->serve([&] {
                fb::call([&](fb::Status* st) {
                    if (isQuery()) {
                        d->cursor =
                            d->statement->openCursor(st, tra, d->inMeta, d->inBuffer.data(), d->outMeta, 0);
                        d->cursorTransaction = tra;
                    } else {
                        const bool output = !d->outSlots.empty();
                        d->statement->execute(st, tra, d->inMeta, d->inBuffer.data(),
                                              output ? d->outMeta : nullptr,
                                              output ? d->outBuffer.data() : nullptr);
                        // A query leaves affected at 0 so next() can count its rows.
                        d->affected = -1; // asked of the server only when someone wants it
                    }
                });
            });
            // EXECUTE PROCEDURE and RETURNING give their single row here; pendingRow makes the
            // next call to next() return it without fetching.
            if (!isQuery() && !d->outSlots.empty()) {
                d->readRow(tra);
                d->pendingRow = true;
            }
        } catch (const ServerUnavailable&) {
            d->closeCursor(false);
            // A read changes nothing: on a connection found dead it reads again on a new attachment,
            // prepared there first.
            if (attempt == 0 && reading && d->connection->mayAttachAgain()) {
                // The attachment changed, so this prepares on the new one with the bound values
                // kept.
                ensurePrepared();
                continue;
            }
            throw;
        } catch (...) {
            d->closeCursor(false);
            throw;
        }
        break;
    }
    // A query's automatic transaction stays open for its cursor and is committed when the rows end
    // or the statement is closed.
    if (!isQuery())
        d->finishAuto(true);
}

void Statement::setReadsOnly(bool readsOnly)
{
    d->readsOnly = readsOnly;
}

bool Statement::isQuery() const
{
    return d->statementType == isc_info_sql_stmt_select ||
           d->statementType == isc_info_sql_stmt_select_for_upd;
}

int Statement::rowsAffected() const
{
    // Asked once and cached; until the server is asked a negative count reads as 0.
    if (d->affected < 0 && d->statement)
        d->affected = int(d->serve(
            [&] { return fb::call([&](fb::Status* st) { return d->statement->getAffectedRecords(st); }); }));
    return std::max(d->affected, 0);
}

const QList<Column>& Statement::columns() const
{
    return d->columns;
}

int Statement::columnIndex(const QString& nameOrAlias) const
{
    // Aliases are searched before field names, so in "select a as b, b as c" the name "b" finds
    // column 0.
    for (int i = 0; i < d->columns.size(); ++i)
        if (d->columns[i].alias.compare(nameOrAlias, Qt::CaseInsensitive) == 0)
            return i;
    for (int i = 0; i < d->columns.size(); ++i)
        if (d->columns[i].name.compare(nameOrAlias, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Statement::next()
{
    // The row read by execute is already decoded in row.
    if (d->pendingRow) {
        d->pendingRow = false;
        return true;
    }
    if (d->rowsLost) // the rest of its rows went with the connection
        throw ServerUnavailable(
            QStringLiteral("A conexão com o banco de dados foi perdida durante a leitura"));
    if (!d->cursor)
        return false;
    // The client library sends the opening of a cursor with its first fetch: a connection found dead
    // there has read nothing yet, and the read starts again on a new attachment.
    const bool firstRead = d->affected == 0 && !d->readAgain && d->cursorTransaction &&
                           d->cursorTransaction == d->connection->m_reader;
    try {
        const int result = d->serve([&] {
            return fb::call([&](fb::Status* st) { return d->cursor->fetchNext(st, d->outBuffer.data()); });
        });
        if (result == IStatus::RESULT_OK) {
            d->readRow(d->cursorTransaction);
            ++d->affected;
            return true;
        }
    } catch (const ServerUnavailable&) {
        d->closeCursor(false);
        if (!firstRead || !d->connection->mayAttachAgain())
            throw;
        d->readAgain = true;
        // readAgain stays true through the repeated execute and next, so a second loss there is
        // thrown instead of repeated again.
        const auto again = qScopeGuard([this] { d->readAgain = false; });
        execute();
        return next();
    } catch (...) {
        d->closeCursor(false);
        throw;
    }
    // Reached when fetchNext reports no more rows: closing with ok commits the automatic
    // transaction.
    d->closeCursor(true);
    return false;
}

void Statement::Impl::readRow(ITransaction* tra)
{
    // Resized to the column count, so values of the previous row are replaced in place.
    row.resize(qsizetype(outSlots.size()));
    for (size_t i = 0; i < outSlots.size(); ++i)
        row[qsizetype(i)] = readColumn(tra, outSlots[i]);
}

Value Statement::Impl::readColumn(ITransaction* tra, const Slot& s)
{
    // A non-zero null indicator makes a NULL Value regardless of the data bytes.
    if (*reinterpret_cast<const short*>(&outBuffer[s.nullOffset]))
        return Value();
    const unsigned char* p = &outBuffer[s.offset];
    switch (s.type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        const qint64 m = s.type == SQL_SHORT  ? *reinterpret_cast<const qint16*>(p)
                         : s.type == SQL_LONG ? *reinterpret_cast<const qint32*>(p)
                                              : *reinterpret_cast<const qint64*>(p);
        // A scaled mantissa is read as a decimal, so 1234 at scale -2 gives 12.34.
        return s.scale ? Value(Decimal(m, -s.scale)) : Value(m);
    }
    case SQL_FLOAT:
        return Value(double(*reinterpret_cast<const float*>(p)));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return Value(*reinterpret_cast<const double*>(p));
    case SQL_TEXT: {
        if (s.charSet == 1)
            return Value(QByteArray(reinterpret_cast<const char*>(p), int(s.length)));
        // Blank-padded to the column's width in characters, as stored.
        QString text = QString::fromUtf8(reinterpret_cast<const char*>(p), int(s.length));
        // Blanks are stripped only down to the column's character count: a UTF8 CHAR(3) holding
        // "ab" arrives as 12 bytes, decodes to 12 characters, and keeps "ab " with one blank.
        const int chars = int(s.length) / bytesPerChar(s.charSet);
        while (text.size() > chars && text.endsWith(u' '))
            text.chop(1);
        return Value(text);
    }
    case SQL_VARYING: {
        const quint16 n = *reinterpret_cast<const quint16*>(p);
        if (s.charSet == 1)
            return Value(QByteArray(reinterpret_cast<const char*>(p + 2), n));
        return Value(QString::fromUtf8(reinterpret_cast<const char*>(p + 2), n));
    }
    case SQL_TYPE_DATE:
        return Value(decodeDate(*reinterpret_cast<const ISC_DATE*>(p)));
    case SQL_TYPE_TIME:
        return Value(decodeTime(*reinterpret_cast<const ISC_TIME*>(p)));
    case SQL_TIMESTAMP: {
        const auto* ts = reinterpret_cast<const ISC_TIMESTAMP*>(p);
        return Value(QDateTime(decodeDate(ts->timestamp_date), decodeTime(ts->timestamp_time)));
    }
    case SQL_BOOLEAN:
        return Value(*reinterpret_cast<const FB_BOOLEAN*>(p) != FB_FALSE);
    case SQL_BLOB: {
        ISC_QUAD id = *reinterpret_cast<const ISC_QUAD*>(p);
        QByteArray bytes = serve([&] {
            return fb::call([&](fb::Status* st) {
                QByteArray data;
                IBlob* blob = connection->attachment()->openBlob(st, tra, &id, 0, nullptr);
                char chunk[32768];
                for (;;) {
                    unsigned got = 0;
                    // Segments are appended until getSegment answers neither OK nor SEGMENT, which
                    // ends the blob.
                    const int r = blob->getSegment(st, sizeof chunk, chunk, &got);
                    if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT)
                        data.append(chunk, got);
                    else
                        break;
                }
                blob->close(st);
                return data;
            });
        });
        // Text blobs come back as UTF-8 strings, others as bytes.
        return s.subType == 1 ? Value(QString::fromUtf8(bytes)) : Value(bytes);
    }
    default:
        return Value();
    }
}

const Value& Statement::value(int index) const
{
    // Reads the row decoded by the last successful next() or execute.
    return d->row.at(index);
}

const Value& Statement::value(const QString& nameOrAlias) const
{
    const int i = columnIndex(nameOrAlias);
    // An unknown name throws instead of returning a NULL value.
    if (i < 0)
        throw Error(QStringLiteral("Coluna %1 não existe").arg(nameOrAlias));
    return d->row.at(i);
}

const QList<Value>& Statement::row() const
{
    return d->row;
}

void Statement::close()
{
    // Closes any open cursor and commits the automatic transaction, as at the normal end of rows.
    d->closeCursor(true);
}

} // namespace db
