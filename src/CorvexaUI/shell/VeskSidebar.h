#pragma once
#include <QWidget>
class CorvexaStore;
class VeskSidebar : public QWidget {
public:
    explicit VeskSidebar(CorvexaStore& store, QWidget* parent = nullptr)
        : QWidget(parent) {
        setMinimumWidth(238);
    }
};
