# cmake -DIN=<file> -DOUT=<file> -P VexilChecksum.cmake: writes the SHA-256 of IN's bytes to OUT, without IN's name
# (which holds the build folder).
file(SHA256 "${IN}" digest)
file(WRITE "${OUT}" "${digest}\n")
