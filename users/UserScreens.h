#pragma once

// What the login, registration and recovery screens share: reaching the side bar from a screen
// docked in the main window.

#include <QString>

class QWidget;

// Docks the side bar's tab aTab with aParam and brings it forward; nothing without a side bar.
void SideTabOpen(const QWidget* aFrom, const QString& aTab, const QString& aParam);
// Brings the side bar's tab aTab forward.
void SideTabShow(const QWidget* aFrom, const QString& aTab);
