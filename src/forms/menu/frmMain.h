// The main menu: twelve buttons that open the program's windows, a one-line
// help box, and the notification-area icon registered at each load.
#pragma once

#include "runtime/form.h"
#include "forms/menu/tray_icon.h"

namespace gt {

class frmMain final : public Form {
public:
    // Registers itself as the window the others return to.
    explicit frmMain(App& app);
    static const FormDesign& Design();

    // Address of the author's site, shown in the caption.
    static constexpr const char* kWebSite = "www.gmtolvane.example";
    // Shown instead of hiding when the platform has refused the icon.
    static constexpr const char* kNoTrayText = "Sin área de notificación: no se oculta.";

    // Whether the icon of the current load was accepted by the platform.
    bool iconShown() const { return iconShown_; }
    // Whether the icon is a way back now: accepted, and a notification area
    // there to show it.
    bool iconIsWayBack() const;
    // A notification area came or went (notificationAreaChanged).
    void areaChanged();

    // Each button's hover help, for screen readers.
    std::string description(int slot) const override;

    // Another start of the program asked for this window (the program runs
    // once per user and desktop): shown, loaded first if it is not, and
    // brought forward. Nothing while the splash still runs, which shows it
    // anyway.
    static void showForAnotherStart(App& app);

    void Form_Load();
    void Form_Unload();
    void Form_MouseMove(const EventArgs& a);
    void cmdComandos_Click();
    void cmdMapa_Click();
    void cmdNpc_Click();
    void cmdReglamento_Click();
    void cmdNpsHost_Click();
    void cmdSystray_Click();
    void cmdObj_Click();
    void cmdCreditos_Click();
    void cmdContador_Click();
    void cmdQuests_Click();
    void cmdMacro_Click();
    void cmdDatIp_Click();

protected:
    void bindHandlers(HandlerTable& t) override;

private:
    void help(const char* text);

    NotifyIconData nid_{};
    bool iconShown_ = false;
    bool hiddenToIcon_ = false;  // hidden by Systray, not shown since
};

}  // namespace gt
