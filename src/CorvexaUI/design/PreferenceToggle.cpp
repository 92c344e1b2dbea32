/*
 * Binds a switch to one preference flag both ways: it starts from the store's value, writes each
 * flip through editPreferences, and follows every preferencesChanged signal.
 */
#include "design/PreferenceToggle.h"

#include "design/SpectrumToggle.h"
#include "store/CorvexaStore.h"

void bindPreference(SpectrumToggle* toggle, CorvexaStore& store, PreferenceFlag flag) {
    toggle->setOn(store.preferences().*flag);
    QObject::connect(toggle, &SpectrumToggle::flipped, &store, [&store, flag](bool on) {
        store.editPreferences(
            [flag, on](CorvexaPreferences& preferences) { preferences.*flag = on; });
    });
    QObject::connect(&store, &CorvexaStore::preferencesChanged, toggle,
                     [toggle, &store, flag] { toggle->setOn(store.preferences().*flag); });
}
