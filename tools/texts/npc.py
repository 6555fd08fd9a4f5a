# The NPC lists, line by line, in the order the windows show them.
COMUNES = [
    (1, "Aldeano"), (5, "Sacerdote"), (6, "Guardia Imperial"), (8, "Comida"),
    (10, "Bardo"), (12, "Sastre"), (13, "Gobernador"), (14, "Pociones"),
    (15, "Tabernero"), (33, "Leñador"), (36, "Banquero"), (41, "Pescador"),
    (45, "Espiritu"), (46, "Mago de Ulla"), (47, "Mago de Nix"),
    (51, "Mago de Banderbill"), (61, "Mago de Lindos"), (48, "Minero"),
    (55, "Armas"), (56, "Armaduras"), (60, "Entrenador"),
    (98, "Enlistar Caos"), (72, "Enlistar Armada"), (80, "Mercader"),
    (83, "Druida"),
]

HOSTILES = [
    (520, "Dragon"), (521, "Araña gigante"), (522, "Orco"), (523, "Orco"),
    (524, "Orco"), (525, "Aguila"), (526, "Araña gigante"), (530, "Bandido"),
    (531, "Caballero klox"), (532, "Aguila"), (533, "Cuervo"),
    (534, "Hormiga Gigante"), (535, "Hormiga"), (536, "Rata"),
    (537, "Beholder"), (538, "Oso pardo"), (539, "Torguga gigante"),
    (540, "Duende"), (541, "Ogro"), (542, "Gran Dragon Rojo"),
    (543, "Demonio"), (548, "Leviatán"), (549, "Orco Brujo"), (550, "Bruja"),
    (551, "Mago malvado"), (552, "Golem"), (553, "Medusa"), (554, "Liche"),
    (555, "Lord Orco"), (557, "Jabalí Salvaje"),
]


def comunes():
    # One-digit numbers take two spaces after "=", so the names line up.
    return [f"NPC {n} =" + ("  " if n < 10 else " ") + name for n, name in COMUNES]


def hostiles():
    return [f"NPC{n} {name}" for n, name in HOSTILES]
