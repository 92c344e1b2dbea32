#pragma once

#include "store/Models.h"

class CorvexaStore;
class SpectrumToggle;

// The flag of the preferences a switch shows and writes.
using PreferenceFlag = bool CorvexaPreferences::*;

// Keeps `toggle` showing the store's `flag`, and writes a flip back as the whole preferences
// value with only that flag changed, so the other fields stay as they are.
void bindPreference(SpectrumToggle* toggle, CorvexaStore& store, PreferenceFlag flag);
