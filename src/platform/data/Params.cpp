/*
 * Keeps an ordered list of parameters whose names are unique without regard to case. Each Param is
 * held by unique_ptr, so a Param& returned by at, param or add stays valid while other parameters
 * are added. Copying builds new Param objects that carry only names and values.
 */
#include "Params.h"

#include "Error.h"

namespace data {

// Delegates to operator=, which starts from the empty default list.
Params::Params(const Params& o)
{
    *this = o;
}

Params& Params::operator=(const Params& o)
{
    // The guard matters because clearing the list when the source is this object would delete the
    // parameters before they are copied.
    if (this == &o)
        return *this;
    m_params.clear();
    for (const auto& p : o.m_params)
        add(p->name()).setValue(p->value());
    return *this;
}

// Reuses the const overload so the bounds check is written once.
Param& Params::at(int index)
{
    return const_cast<Param&>(std::as_const(*this).at(index));
}

const Param& Params::at(int index) const
{
    if (index < 0 || index >= count())
        throw Error(QStringLiteral("Parameter index %1 out of bounds").arg(index));
    return *m_params[size_t(index)];
}

// The comparison ignores case, so "cod_emp" finds COD_EMP. Returns the first match, or nullptr.
Param* Params::findParam(const QString& name) const
{
    for (const auto& p : m_params)
        if (p->name().compare(name, Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

Param& Params::param(const QString& name)
{
    if (Param* p = findParam(name))
        return *p;
    throw Error(QStringLiteral("Parameter '%1' not found").arg(name));
}

QStringList Params::names() const
{
    QStringList result;
    for (const auto& p : m_params)
        result.append(p->name());
    return result;
}

// The result follows the order of `names`. A parameter that already exists is moved over with its
// value, and names not given are dropped. After a move its slot in m_params is null, which is why
// the search checks p. For {"A", "a"} the second name is a duplicate and is skipped.
void Params::setNames(const QStringList& names)
{
    std::vector<std::unique_ptr<Param>> kept;
    for (const QString& name : names) {
        auto it = std::find_if(m_params.begin(), m_params.end(), [&](const auto& p) {
            return p && p->name().compare(name, Qt::CaseInsensitive) == 0;
        });
        bool duplicate = std::any_of(kept.begin(), kept.end(), [&](const auto& p) {
            return p->name().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (duplicate)
            continue;
        kept.push_back(it != m_params.end() ? std::move(*it) : std::make_unique<Param>(name));
    }
    m_params = std::move(kept);
}

// Names are unique without regard to case, so adding "cod" when COD exists returns COD.
Param& Params::add(const QString& name)
{
    if (Param* p = findParam(name))
        return *p;
    m_params.push_back(std::make_unique<Param>(name));
    return *m_params.back();
}

// Sets every value to null but keeps the names.
void Params::clearValues()
{
    for (auto& p : m_params)
        p->clear();
}

} // namespace data
