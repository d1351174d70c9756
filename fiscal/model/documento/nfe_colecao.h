#pragma once
// Base of the invoice model's copyable groups and the typed collection of items.
#include <memory>
#include <utility>
#include <vector>

#include "platform/exception.h"

namespace zorv::fiscal {

// An index outside 0 to Count-1.
class EListError : public platform::Exception {
public:
    using platform::Exception::Exception;
};

// Copyable object; Assign from an object of another class throws EConvertError naming both.
class TPersistent {
public:
    virtual ~TPersistent() = default;
    // Deep copy of Source into this object; throws EConvertError when the classes differ.
    virtual void Assign(const TPersistent& Source);
    bool operator==(const TPersistent&) const = default;

protected:
    TPersistent() = default;
    TPersistent(const TPersistent&) = default;
    TPersistent& operator=(const TPersistent&) = default;
};

namespace detail {
// Throws the conversion error naming the source's and the target's classes.
[[noreturn]] void assignError(const TPersistent& source, const TPersistent& target);
// Throws the list-index error for the given index.
[[noreturn]] void listIndexError(int index);
}  // namespace detail

// Assign for a group whose copy assignment is deep: copies a source of the same class
// (or a subclass) whole, leaving this object unchanged when the copy fails.
template <class Derived>
class TPersistentOf : public TPersistent {
public:
    void Assign(const TPersistent& Source) override {
        const auto* src = dynamic_cast<const Derived*>(&Source);
        if (!src) detail::assignError(Source, *this);
        if (src == this) return;
        Derived copy(*src);
        static_cast<Derived&>(*this) = std::move(copy);
    }
    bool operator==(const TPersistentOf&) const = default;
};

// Collection owning its items; positions count from 0; copies are deep.
template <class Item>
class TCollection : public TPersistentOf<TCollection<Item>> {
public:
    TCollection() = default;
    TCollection(const TCollection& o) { copyFrom(o); }
    TCollection(TCollection&&) noexcept = default;
    TCollection& operator=(const TCollection& o) {
        if (this != &o) {
            TCollection copy(o);
            items_ = std::move(copy.items_);
        }
        return *this;
    }
    TCollection& operator=(TCollection&&) noexcept = default;

    // Same count and equal items at every position.
    bool operator==(const TCollection& o) const {
        if (items_.size() != o.items_.size()) return false;
        for (std::size_t i = 0; i < items_.size(); ++i)
            if (!(*items_[i] == *o.items_[i])) return false;
        return true;
    }

    // Appends a new empty item and returns it.
    Item& Add() { return *items_.emplace_back(std::make_unique<Item>()); }
    // The item at a position; throws EListError outside 0 to Count-1.
    Item& Items(int index) { return *items_.at(checked(index)); }
    const Item& Items(int index) const { return *items_.at(checked(index)); }
    Item& operator[](int index) { return Items(index); }
    const Item& operator[](int index) const { return Items(index); }
    // Number of items.
    int Count() const { return static_cast<int>(items_.size()); }
    // Removes every item.
    void Clear() { items_.clear(); }
    // Removes the item at a position; throws EListError outside 0 to Count-1.
    void Delete(int index) { items_.erase(items_.begin() + checked(index)); }

private:
    std::size_t checked(int index) const {
        if (index < 0 || index >= Count()) detail::listIndexError(index);
        return static_cast<std::size_t>(index);
    }
    void copyFrom(const TCollection& o) {
        items_.reserve(o.items_.size());
        for (const auto& it : o.items_) items_.push_back(std::make_unique<Item>(*it));
    }
    std::vector<std::unique_ptr<Item>> items_;
};

}  // namespace zorv::fiscal
