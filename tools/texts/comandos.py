# Game Master command help: each entry is its syntax line and the lines
# that explain it.
ENTRIES = [
    ("/HORA", [
        "Anuncia a todos los usuarios conectados la hora del servidor.",
    ]),
    ("/DONDE NICK", [
        "Indica en qué mapa y en qué posición se encuentra",
        "el personaje del usuario nombrado.",
    ]),
    ("/INFO NICK", [
        "Envía al GM las estadísticas del personaje:",
        "nivel, vida, maná, oro, skills y atributos.",
    ]),
    ("/INV NICK", [
        "Muestra el inventario completo del personaje nombrado.",
    ]),
    ("/NENE NROMAPA", [
        "Muestra la cantidad de enemigos (NPC hostiles) en ese mapa.",
    ]),
    ("/REVIVIR NICK", [
        "Revive al personaje del usuario nombrado si está muerto.",
    ]),
    ("/SHOW SOS", [
        "Muestra la lista de pedidos de ayuda (SOS) de los usuarios.",
    ]),
    ("/TELEP NICK MAPA X Y", [
        "Teletransporta al usuario al mapa y a las",
        "coordenadas X Y indicadas. Si en lugar del nick",
        "se escribe YO, el GM se teletransporta a sí mismo.",
    ]),
    ("/IRA NICK", [
        "Lleva al GM hasta donde está el usuario,",
        "sin importar en qué mapa se encuentre.",
    ]),
    ("/SUM NICK", [
        "Trae al usuario hasta la posición del GM.",
        "Útil para atender una consulta en privado.",
    ]),
    ("/SMSG texto", [
        "Mensaje del sistema para todos los usuarios",
        "conectados; aparece en una ventana de aviso.",
    ]),
    ("/RMSG texto", [
        "Mensaje para todos los conectados; se ve en",
        "la zona de mensajes del servidor de cada cliente.",
    ]),
    ("/ECHAR NICK", [
        "Echa al usuario del juego (lo desconecta del servidor).",
    ]),
    ("/BAN MOTIVO@NICK", [
        "Banea al usuario: primero el motivo, luego el nick.",
    ]),
    ("/UNBAN nick", [
        "Levanta el baneo del usuario indicado por su nick.",
    ]),
    ("/SEGUIR", [
        "Activa o desactiva el modo seguir del NPC",
        "seleccionado (el NPC camina detrás del GM).",
    ]),
    ("/PERDON nick", [
        "Vuelve ciudadano al usuario (solo para newbies).",
    ]),
    ("/BLOQ", [
        "Bloquea la posición del objeto que está tirado",
        "en el piso, de modo que ningún personaje pueda",
        "pasar por encima de esa posición.",
    ]),
    ("/TELEPLOC", [
        "Teletransporta al GM a la posición del mapa",
        "sobre la que se hizo clic justo antes.",
    ]),
    ("/REINICIAR", [
        "Reinicia el servidor: se cortan todas las",
        "conexiones y se vuelven a cargar los mapas.",
        "Conviene avisar antes con /GMSG, porque todos",
        "los usuarios quedan desconectados.",
    ]),
    ("/GMSG TEXTO", [
        "Mensaje de GM para todos los usuarios conectados.",
    ]),
    ("/MOD NICK ORO 1000", [
        "Cambia el oro del personaje a la cantidad dada",
        "(en el ejemplo, 1000 monedas de oro).",
    ]),
    ("/MOD NICK EXP 1000", [
        "Cambia la experiencia del personaje a la",
        "cantidad dada (en el ejemplo, 1000 puntos).",
    ]),
    ("/MOD NICK LEVEL 25", [
        "Cambia el nivel del personaje (aquí a 25),",
        "sin sumarle skills ni estadísticas.",
    ]),
    ("/CONDEN", [
        "Convierte al usuario en criminal.",
    ]),
    ("/CC", [
        "Invoca criaturas: NPC hostiles y también de otros tipos.",
    ]),
    ("/DOBACKUP", [
        "Inicia el guardado del mundo (backup) del servidor.",
    ]),
    ("/APAGAR", [
        "Apaga el servidor. Usar solo en emergencias.",
    ]),
    ("/BORRAR SOS", [
        "Borra toda la cola de pedidos de ayuda (SOS) pendientes.",
    ]),
    ("/LLUVIA", [
        "Hace comenzar o parar la lluvia en todo el mundo.",
    ]),
    ("/ACC NUM", [
        "Invoca al NPC que tiene el número NUM (ver listas).",
    ]),
    ("/RACC NUM", [
        "Igual que /ACC, pero el NPC reaparece al morir.",
    ]),
    ("/INVISIBLE", [
        "Vuelve invisible al GM. Poco que explicar.",
    ]),
    ("/CARCEL TIEMPO NICK", [
        "Manda al usuario a la cárcel por el tiempo dado.",
    ]),
    ("/MOD NICK BODY NUM", [
        "Cambia el cuerpo del personaje por el",
        "cuerpo número NUM.",
    ]),
    ("/MOD NICK HEAD NUM", [
        "Cambia la cabeza del personaje por la",
        "cabeza número NUM.",
    ]),
    ("/MASSKILL", [
        "Quita todos los NPC que hay en la pantalla del GM.",
    ]),
    ("/MATA", [
        "Quita del mapa el NPC sobre el que se hizo clic",
        "justo antes.",
    ]),
    ("/BORRAR SOS", [
        "Lo mismo que el /BORRAR SOS de más arriba.",
    ]),
    ("/CT MAP X Y", [
        "Crea un teleport en el mapa y la posición dados.",
    ]),
    ("/DT", [
        "Borra el teleport sobre el que se hizo clic justo antes.",
    ]),
    ("/RAJAR NICK", [
        "Echa al usuario de la facción del Caos o de la Armada.",
    ]),
    ("/IPNICK NICK", [
        "Muestra la dirección IP con la que se conecta el usuario.",
    ]),
]


def lines():
    out = []
    for syntax, desc in ENTRIES:
        out.append(syntax)
        out.extend(desc)
    return out
