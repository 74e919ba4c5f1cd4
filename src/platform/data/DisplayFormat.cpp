#include "DisplayFormat.h"

#include <QDateTime>
#include <QRegularExpression>
#include <cmath>

namespace data::format {

namespace {

// Away from zero at `scale` decimals (display rounding).
db::Decimal roundHalfUp(const db::Decimal& v, int scale)
{
    if (v.scale() <= scale)
        return v.rounded(scale);
    qint64 m = v.mantissa();
    qint64 div = 1;
    for (int i = v.scale(); i > scale; --i)
        div *= 10;
    qint64 q = m / div;
    const qint64 r = m % div;
    if (2 * (r < 0 ? -r : r) >= div)
        q += m < 0 ? -1 : 1;
    return db::Decimal(q, scale);
}

QString groupThousands(const QString& digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out.append(u'.');
        out.append(digits[i]);
    }
    return out;
}

QString qtDatePattern(const QString& pattern)
{
    // Field patterns write the month "mm" or "MM" and minutes "nn"; "mm" after an hour is minutes.
    QString out;
    bool afterHour = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'h' || c == u'H') {
            afterHour = true;
            out.append(u'h');
        } else if (c == u'm' || c == u'M') {
            out.append(afterHour ? u'm' : u'M');
        } else if (c == u'n' || c == u'N') {
            out.append(u'm');
        } else if (c == u'd' || c == u'D') {
            afterHour = false;
            out.append(u'd');
        } else if (c == u'y' || c == u'Y') {
            afterHour = false;
            out.append(u'y');
        } else if (c == u's' || c == u'S') {
            out.append(u's');
        } else if (c.isLetter()) {
            out.append(u'\'').append(c).append(u'\'');
        } else {
            if (c == u'/' || c == u'-' || c == u'.')
                afterHour = false;
            out.append(c);
        }
    }
    return out;
}

} // namespace

QString number(const db::Decimal& value, const QString& mask)
{
    const int point = int(mask.indexOf(u'.'));
    const QString intMask = point < 0 ? mask : mask.left(point);
    const QString fracMask = point < 0 ? QString() : mask.mid(point + 1);
    int first = -1, last = -1;
    for (int i = 0; i < mask.size(); ++i)
        if (mask[i] == u'0' || mask[i] == u'#') {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first < 0)
        return mask;
    // Separators outside the digits are markers, not text to show.
    const QString prefix = mask.left(first).remove(u',').remove(u'.');
    const QString suffix = mask.mid(last + 1).remove(u',').remove(u'.');
    const bool grouping = intMask.contains(u',');
    const int minInt = int(intMask.count(u'0'));
    const int maxFrac = int(fracMask.count(u'0') + fracMask.count(u'#'));
    const int minFrac = int(fracMask.count(u'0'));

    db::Decimal r = roundHalfUp(value, maxFrac);
    const bool negative = r.isNegative();
    QString digits = QString::number(negative ? -r.mantissa() : r.mantissa());
    while (digits.size() <= maxFrac)
        digits.prepend(u'0');
    QString intPart = digits.left(digits.size() - maxFrac);
    QString fracPart = digits.right(maxFrac);
    while (fracPart.size() > minFrac && fracPart.endsWith(u'0'))
        fracPart.chop(1);
    intPart.remove(QRegularExpression(QStringLiteral("^0+")));
    while (intPart.size() < minInt)
        intPart.prepend(u'0');
    if (grouping)
        intPart = groupThousands(intPart);
    QString out = intPart;
    if (!fracPart.isEmpty())
        out += u',' + fracPart;
    const bool zero = !out.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return (negative && !zero ? QStringLiteral("-") : QString()) + prefix + out + suffix;
}

QString number(double value, const QString& mask)
{
    if (!std::isfinite(value))
        return QString::number(value);
    return number(db::Decimal::fromDouble(value, 9), mask);
}

QString general(const db::Decimal& value)
{
    QString s = value.toString();
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s.replace(u'.', u',');
}

QString general(double value)
{
    return QString::number(value, 'g', 15).replace(u'.', u',');
}

QString currency(const db::Decimal& value)
{
    const QString n = number(value < db::Decimal() ? -value : value, QStringLiteral(",0.00"));
    return (value.rounded(2).isNegative() ? QStringLiteral("-R$ ") : QStringLiteral("R$ ")) + n;
}

QString dateTime(const QDateTime& value, const QString& pattern)
{
    if (!value.isValid())
        return {};
    if (pattern.isEmpty()) {
        const QString d = value.date().toString(QStringLiteral("dd/MM/yyyy"));
        return value.time() == QTime(0, 0) ? d : d + u' ' + value.time().toString(QStringLiteral("hh:mm:ss"));
    }
    return value.toString(qtDatePattern(pattern));
}

QString date(const QDate& value, const QString& pattern)
{
    if (!value.isValid())
        return {};
    return value.toString(pattern.isEmpty() ? QStringLiteral("dd/MM/yyyy") : qtDatePattern(pattern));
}

QString time(const QTime& value)
{
    return value.isValid() ? value.toString(QStringLiteral("hh:mm:ss")) : QString();
}

std::optional<db::Decimal> parseNumber(const QString& text)
{
    return db::Decimal::tryParse(text);
}

QDate parseDate(const QString& text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("d/M/yyyy"));
    if (!d.isValid()) {
        d = QDate::fromString(t, QStringLiteral("d/M/yy"));
        if (d.isValid() && d.year() < 1950)
            d = d.addYears(100);
    }
    if (!d.isValid())
        d = QDate::fromString(t.left(10), Qt::ISODate);
    return d;
}

QTime parseTime(const QString& text)
{
    const QString t = text.trimmed();
    QTime v = QTime::fromString(t, QStringLiteral("hh:mm:ss"));
    if (!v.isValid())
        v = QTime::fromString(t, QStringLiteral("h:mm"));
    if (!v.isValid())
        v = QTime::fromString(t, QStringLiteral("h:mm:ss"));
    return v;
}

} // namespace data::format
