// Props: the boosters and other things coins buy. Ordinary props are counted
// in stock; the others only take effect when bought (refill lives, an
// unlimited period, a larger life store, or pay-only items such as extra
// moves whose effect the caller applies).
#pragma once

#include <string>
#include <vector>

#include "economy/PropDate.h"

namespace purchase {

class PropSystem {
public:
    // What buying a prop does; the first flag set wins, in this order.
    enum class Kind { RefillLives, UnlimitedLives, MaxLivesSpace, PayOnly, Stock };

    // Records stay owned by the configuration.
    static PropSystem* startPropSystem(const std::vector<PropDate*>& records);
    static PropSystem* getInstance();
    static void destroyInstance();  // tests

    static Kind kindOf(const PropDate& prop);
    static std::string getSdKeyByName(const std::string& name);

    // Exact, byte-wise match; nothing (and a log line) for an unknown name.
    PropDate* findPropByName(const std::string& name) const;
    int getPropsCount(const std::string& name) const;
    // One from stock; always false for props that are not kept in stock.
    bool useProps(const std::string& name);
    // By kind: refill, unlimited period, larger capacity plus refill, nothing,
    // or n more in stock. n only counts for stock props.
    void addProps(const std::string& name, int n);
    // Charges the whole part of the price through the balance-checking coin
    // store; on success adds one purchase's worth.
    bool buyProps(const std::string& name);
    // Use from stock, else buy and use; for the other kinds, pay and apply.
    bool usePropsWithPurchase(const std::string& name);
    double getPropPrice(const std::string& name) const;
    std::string getPropPurchaseWay(const std::string& name) const;
    std::vector<std::string> getPropKindNames() const { return m_names; }

private:
    explicit PropSystem(const std::vector<PropDate*>& records);

    std::vector<PropDate*> m_props;
    std::vector<std::string> m_names;
};

}  // namespace purchase
