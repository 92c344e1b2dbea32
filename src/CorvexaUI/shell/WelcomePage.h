#pragma once
#include <QWidget>
class CorvexaStore;
class WelcomePage : public QWidget {
public:
    explicit WelcomePage(CorvexaStore& store, QWidget* parent = nullptr)
        : QWidget(parent) {
        setMinimumWidth(238);
    }
};
