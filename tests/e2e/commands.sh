# The command each function key types in each profile, as the window with
# the focus receives it (CR: the Enter the program types), keys in the order
# of the key legends. Shared by the tests that check what arrives (source it).
CR=$'\r'
USER_KEYS=(F1 F2 F3 F4 F7 F8 F12)
USER_TEXT=("${CR}/Boveda${CR}" "${CR}/Online${CR}" "${CR}/Resucitar${CR}${CR}/Curar${CR}" "${CR}/OnlineGm${CR}"
           "${CR}/Meditar${CR}" "${CR}/Comerciar${CR}" "${CR}/Salir${CR}")
GM_KEYS=(F1 F2 F3 F4 F6 F7 F8 F12)
GM_TEXT=("${CR}/Show sos${CR}" "${CR}/Online${CR}" "${CR}/Telep yo 1 50 50${CR}${CR}/Curar${CR}" "${CR}/Teleploc${CR}"
         "${CR}/Mata${CR}" "${CR}/Meditar${CR}" "${CR}/Comerciar${CR}" "${CR}/Salir${CR}")
