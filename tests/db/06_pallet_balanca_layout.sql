-- Endereçamento de pallet, porta serial da balança e uso de layout.
\ir apoio.psql

-- Pallets: 901 aberto, 902 fechado, 903 descartado.
INSERT INTO kapro_pcp.pallet (id_pallet, sequencial_produto, usuario_abertura, situacao, id_item_tabela_pcp, origem, nome_terminal)
VALUES (901, 1, 'OPERADOR', 'I', 10011, 'P', 'DESOSSA01'),
       (902, 1, 'OPERADOR', 'C', 10011, 'P', 'DESOSSA01'),
       (903, 1, 'OPERADOR', 'E', 10011, 'P', 'DESOSSA01');

SET SESSION AUTHORIZATION "OPERADOR";
SET ROLE kapro_user;
DO $$
DECLARE
    r record;
    v_antes jsonb;
    v_camara numeric;
BEGIN
    SELECT jsonb_agg(to_jsonb(p) ORDER BY p.id_pallet) INTO v_antes FROM kapro_pcp.pallet p;
    FOR r IN SELECT * FROM (VALUES
        ('CALL kapro_pcp.pkg_pallet__alocar_pallet(424242, 1, 1)', 'Pallet 424242 não encontrado'),
        ('CALL kapro_pcp.pkg_pallet__alocar_pallet(NULL, 1, 1)',   'Pallet não informado'),
        ('CALL kapro_pcp.pkg_pallet__alocar_pallet(903, 1, 1)',    'O Pallet 903 foi descartado'),
        ('CALL kapro_pcp.pkg_pallet__alocar_pallet(901, 424242, 1)', 'Endereço 424242 não cadastrado'),
        ('CALL kapro_pcp.pkg_pallet__alocar_pallet(901, NULL, 1)', 'Endereço não informado para o Pallet 901'),
        ('CALL kapro_pcp.pkg_pallet__alocar_pallet(901, 1, 2)',    'O endereço 1 não pertence à câmara 2')
    ) AS c(comando, trecho) LOOP
        CALL teste.espera_recusa(r.comando, r.trecho);
    END LOOP;
    ASSERT (SELECT jsonb_agg(to_jsonb(p) ORDER BY p.id_pallet) FROM kapro_pcp.pallet p) = v_antes,
           'uma recusa alterou pallets';

    -- Fechamento da estação: endereça (pallet ainda aberto) e depois fecha.
    SELECT ID_CAMARA INTO v_camara FROM KAPRO_MAT.ENDERECO_ALMOXARIFADO WHERE ID_ENDERECO_ALMOXARIFADO = 1;
    CALL kapro_pcp.pkg_pallet__alocar_pallet(901, 1, v_camara);
    update kapro_pcp.pallet set situacao = 'C' where id_pallet = 901;
    -- Pallet já fechado, câmara não informada: vale a do endereço.
    CALL kapro_pcp.pkg_pallet__alocar_pallet(902, 3, NULL);
    -- O mesmo endereço recebe outro pallet do item.
    CALL kapro_pcp.pkg_pallet__alocar_pallet(902, 1, 1);
    CALL kapro_pcp.pkg_pallet__alocar_pallet(902, 3, NULL);
END
$$;
RESET ROLE;
RESET SESSION AUTHORIZATION;

DO $$
DECLARE
    p kapro_pcp.pallet;
BEGIN
    SELECT * INTO p FROM kapro_pcp.pallet WHERE id_pallet = 901;
    ASSERT (p.id_endereco_almoxarifado, p.id_camara, p.situacao) = (1::numeric, 1::numeric, 'C'::varchar), to_jsonb(p)::text;
    ASSERT p.usuario_alocacao = 'OPERADOR';
    ASSERT p.data_alocacao BETWEEN localtimestamp - interval '1 minute' AND localtimestamp;
    SELECT * INTO p FROM kapro_pcp.pallet WHERE id_pallet = 902;
    ASSERT (p.id_endereco_almoxarifado, p.id_camara) = (3::numeric, 2::numeric), to_jsonb(p)::text;
    ASSERT (SELECT id_endereco_almoxarifado FROM kapro_pcp.pallet WHERE id_pallet = 903) IS NULL;
END
$$;

-- Porta serial da balança.
INSERT INTO kapro_pcp.parametro_balanca_item (id_parametro_balanca_item, id_parametro_balanca, id_balanca, porta, comunicacao)
VALUES (2, 1, 2, 'COM2', 'S');

SET SESSION AUTHORIZATION "OPERADOR";
SET ROLE kapro_user;
DO $$
DECLARE
    r record;
BEGIN
    CALL kapro_pcp.pkg_parametro_balanca_item__setar_porta_serial_balanca(1, 'COM7');
    ASSERT (SELECT porta FROM kapro_pcp.parametro_balanca_item WHERE id_parametro_balanca_item = 1) = 'COM7';
    ASSERT (SELECT porta FROM kapro_pcp.parametro_balanca_item WHERE id_parametro_balanca_item = 2) = 'COM2',
           'alterou a porta de outra balança';
    CALL kapro_pcp.pkg_parametro_balanca_item__setar_porta_serial_balanca(1, ' /dev/ttyUSB0 ');
    ASSERT (SELECT porta FROM kapro_pcp.parametro_balanca_item WHERE id_parametro_balanca_item = 1) = '/dev/ttyUSB0';

    FOR r IN SELECT * FROM (VALUES
        ('CALL kapro_pcp.pkg_parametro_balanca_item__setar_porta_serial_balanca(424242, ''COM3'')', 'Balança 424242 não encontrada'),
        ('CALL kapro_pcp.pkg_parametro_balanca_item__setar_porta_serial_balanca(1, '''')',   'Porta serial não informada'),
        ('CALL kapro_pcp.pkg_parametro_balanca_item__setar_porta_serial_balanca(1, ''   '')', 'Porta serial não informada'),
        ('CALL kapro_pcp.pkg_parametro_balanca_item__setar_porta_serial_balanca(1, NULL)',   'Porta serial não informada')
    ) AS c(comando, trecho) LOOP
        CALL teste.espera_recusa(r.comando, r.trecho);
    END LOOP;
    ASSERT (SELECT porta FROM kapro_pcp.parametro_balanca_item WHERE id_parametro_balanca_item = 1) = '/dev/ttyUSB0';

    -- Uso do layout.
    ASSERT (SELECT data_utilizacao FROM kapro_ven.layout_exp WHERE id_layout_exp = 1) IS NULL;
    CALL kapro_ven.pkg_layout_exp__setar_data_utilizacao(1);
    ASSERT (SELECT data_utilizacao FROM kapro_ven.layout_exp WHERE id_layout_exp = 1)
           BETWEEN localtimestamp - interval '1 minute' AND localtimestamp;
    ASSERT (SELECT data_utilizacao FROM kapro_ven.layout_exp WHERE id_layout_exp = 2) IS NULL,
           'registrou o uso em outro layout';
    -- Layout inexistente (a etiqueta já saiu): nada a registrar, sem erro.
    ASSERT teste.erro_de('CALL kapro_ven.pkg_layout_exp__setar_data_utilizacao(424242)') IS NULL;
END
$$;
RESET ROLE;
RESET SESSION AUTHORIZATION;
