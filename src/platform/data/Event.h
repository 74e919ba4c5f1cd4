#pragma once

// Dataset events as stacks of handlers.
//
//   data::Guard g = CdsBairro.beforePost.install([this] { CadastroAntesGravar(); });
//   // ... the handler runs on every post; when g dies (with the form), the handler that was
//   // current before is back.
//   CdsBairro.afterPost.set(&AplicaAposGravar);   // replaces every earlier handler, no guard
//
// A handler may take the event's arguments or none. Firing calls the newest handler only.

#include <QtGlobal>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace data {

// Removes an installed handler when it dies or is reassigned. Default-constructed guards hold
// nothing, so forms can keep them as members and assign them later.
class Guard
{
public:
    Guard() = default;
    explicit Guard(std::function<void()> release) : m_release(std::move(release)) {}
    ~Guard() { reset(); }
    Guard(Guard&& o) noexcept : m_release(std::exchange(o.m_release, nullptr)) {}
    Guard& operator=(Guard&& o) noexcept
    {
        if (this != &o) {
            reset();
            m_release = std::exchange(o.m_release, nullptr);
        }
        return *this;
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

    void reset()
    {
        if (auto release = std::exchange(m_release, nullptr))
            release();
    }
    bool isActive() const { return bool(m_release); }

private:
    std::function<void()> m_release;
};

template <typename... Args> class Event
{
public:
    using Handler = std::function<void(Args...)>;

    Event() : m_state(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Pushes a handler; the returned guard pops it (wherever it is in the stack by then).
    template <typename F> [[nodiscard]] Guard install(F&& handler)
    {
        const quint64 id = ++m_state->lastId;
        m_state->entries.push_back({id, std::make_shared<Handler>(wrap(std::forward<F>(handler)))});
        std::weak_ptr<State> weak = m_state;
        return Guard([weak, id] {
            if (auto state = weak.lock())
                std::erase_if(state->entries, [id](const Entry& e) { return e.id == id; });
        });
    }

    // Replaces every handler (earlier guards then release nothing). An empty handler clears.
    template <typename F> void set(F&& handler)
    {
        m_state->entries.clear();
        m_state->entries.push_back(
            {++m_state->lastId, std::make_shared<Handler>(wrap(std::forward<F>(handler)))});
    }
    void clear() { m_state->entries.clear(); }

    bool isAssigned() const { return !m_state->entries.empty() && *m_state->entries.back().handler; }

    // Calls the newest handler, if any. The handler may install or release handlers meanwhile.
    void operator()(Args... args) const
    {
        if (m_state->entries.empty())
            return;
        std::shared_ptr<Handler> current = m_state->entries.back().handler;
        if (*current)
            (*current)(args...);
    }

private:
    struct Entry
    {
        quint64 id;
        std::shared_ptr<Handler> handler;
    };
    struct State
    {
        std::vector<Entry> entries;
        quint64 lastId = 0;
    };

    template <typename F> static Handler wrap(F&& f)
    {
        if constexpr (std::is_invocable_v<F&, Args...>)
            return Handler(std::forward<F>(f));
        else
            return [g = std::forward<F>(f)](Args...) mutable { g(); };
    }

    std::shared_ptr<State> m_state;
};

} // namespace data
