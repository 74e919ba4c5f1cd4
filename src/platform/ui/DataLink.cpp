/*
 * Forwards a data source's signals to the handler functions the owner sets, reconnecting whenever
 * the source changes. Each handler is looked up as its signal arrives, so handlers may be set
 * before or after setDataSource, and an unset handler is skipped.
 */
#include "DataLink.h"

namespace ui {

DataLink::DataLink(QObject* owner) : QObject(owner) {}

void DataLink::setDataSource(data::DataSource* source)
{
    // Old connections go first, so a rebind never leaves two sources feeding the handlers.
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_source = source;
    if (source) {
        using S = data::DataSource;
        m_connections << connect(source, &S::dataSetChanged, this, [this] { run(onDataSetChange); })
                      << connect(source, &S::dataChanged, this, [this] { run(onDataChange); })
                      << connect(source, &S::scrolled, this, [this] { run(onScroll); })
                      << connect(source, &S::stateChanged, this, [this] { run(onStateChange); })
                      << connect(source, &S::updateRecord, this, [this] { run(onUpdateRecord); })
                      << connect(source, &S::fieldChanged, this,
                                 [this](data::Field* f) {
                                     if (onFieldChange)
                                         onFieldChange(f);
                                 })
                      << connect(source, &S::focusRequested, this,
                                 [this](data::Field* f, bool* taken) {
                                     // A request already taken by another link is not offered
                                     // again, so the first handler that sets taken wins.
                                     if (onFocusRequest && !*taken)
                                         onFocusRequest(f, taken);
                                 })
                      << connect(source, &S::captionRequested, this,
                                 [this](const data::Field* f, QString* caption) {
                                     // Likewise a caption already filled in is kept.
                                     if (onCaptionRequest && caption->isEmpty())
                                         onCaptionRequest(f, caption);
                                 })
                      << connect(source, &QObject::destroyed, this, [this] { setDataSource(nullptr); });
    }
    // Runs after connecting, and on unbinding too, so the owner refreshes against the new source
    // or none.
    run(onDataSetChange);
}

} // namespace ui
