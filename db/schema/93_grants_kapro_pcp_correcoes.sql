-- Direitos das rotinas de pallets da estação.

GRANT EXECUTE ON FUNCTION kapro_pcp.pkg_pallet__quantidade_produzida(numeric, text) TO kapro_user;
GRANT EXECUTE ON FUNCTION kapro_pcp.pkg_pallet__abrir_pallet(numeric, text, numeric, numeric) TO kapro_user;
GRANT EXECUTE ON PROCEDURE kapro_pcp.pkg_pallet__reabrir_pallet(numeric, numeric, text) TO kapro_user;
