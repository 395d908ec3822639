-- Layouts de teste das saídas de referência, além dos da planta de demonstração
-- (db/demo/35_layouts.sql). Carregados na transação de cada teste.

-- Modelo com valores que seriam comandos ZPL, um texto UTF-16 em hexadecimal,
-- um marcador em outra caixa (fica) e um valor que contém um marcador (não é
-- lido de novo).
INSERT INTO kapro_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout,
                                  layout_etiqueta, layout_etiqueta_300dpi, layout_etiqueta_600dpi)
VALUES (9001, 'Valores hostis',
        $q$SELECT CAST(:NUMERO_CAIXA AS varchar) numero_caixa,
       'PICANHA ^XZ~JA_01' descricao,
       '<<NUMERO_CAIXA>>' observacao,
       '500069006300610072006400' nome_utf16,
       'LOTE_' || CAST(:NUMERO_LOTE AS varchar) lote
  FROM dual$q$,
        1, 1,
        $q$^XA^CI28
^FO20,20^FD<<DESCRICAO>>^FS
^FO20,60^FDCaixa <<NUMERO_CAIXA>> / <<numero_caixa>>^FS
^FO20,100^FD<<OBSERVACAO>>^FS
^FO20,140^FH\^FD<<UNICODE NOME_UTF16>> \C3\87^FS
^FO20,180^FD<<LOTE>>^FS
^XZ$q$,
        $q$^XA^CI28^FO30,30^FD<<DESCRICAO>>^FS^XZ$q$,
        $q$^XA^CI28^FO60,60^FD<<DESCRICAO>>^FS^XZ$q$);

-- Clássico de largura fixa: nulos ocupam a largura, textos são cortados,
-- números e datas pelas máscaras.
INSERT INTO kapro_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout)
VALUES (9002, 'Registro fixo',
        $q$SELECT CAST(:NUMERO_CAIXA AS varchar) numero_caixa,
       CAST(:PESO_LIQUIDO AS numeric) peso,
       CAST(NULL AS numeric) tara,
       'PICANHA BOVINA RESFRIADA' descricao,
       CAST(:DATA_VALIDADE AS timestamp) validade,
       CAST(:QUANTIDADE AS numeric) pecas
  FROM dual$q$,
        1, 0);
INSERT INTO kapro_ven.layout_exp_registro VALUES (900201, 9002, 1, 1), (900202, 9002, 2, 0), (900203, 9002, 3, 1);
INSERT INTO kapro_ven.layout_exp_campo
       (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo, elimina_espaco_vazio)
VALUES (9002001, 900201, 1, 'V', NULL, 14, 'NUMERO_CAIXA', 0),
       (9002002, 900201, 2, 'V', '99990D000', 10, 'TARA', 0),
       (9002003, 900201, 3, 'V', '99990D000', 10, 'PESO', 0),
       (9002004, 900201, 4, 'V', NULL, 12, 'DESCRICAO', 0),
       (9002005, 900201, 5, 'V', 'YYMMDD', 6, 'VALIDADE', 0),
       (9002006, 900201, 6, 'V', '0000', 4, 'PECAS', 0),
       (9002007, 900202, 1, 'C', NULL, NULL, '  Validade: ', 0),
       (9002008, 900202, 2, 'V', 'DD "de" FMMonth "de" YYYY', NULL, 'VALIDADE', 0),
       (9002009, 900202, 3, 'C', NULL, NULL, ' - peso ', 0),
       (9002010, 900202, 4, 'V', 'FM999G990D000', NULL, 'PESO', 0),
       (9002011, 900203, 1, 'V', NULL, 6, 'TARA', 0),
       (9002012, 900203, 2, 'C', NULL, 3, 'FIM', 0);

-- Clássico em envio direto: um campo 'U' de texto UTF-16 em hexadecimal. Os
-- comandos são constantes do layout: num texto ZPL, um valor com ^ ou ~ fora
-- de um campo de dados é recusado.
INSERT INTO kapro_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout)
VALUES (9003, 'Envio direto',
        $q$SELECT '41004300C7004F00' nome, CAST(:NUMERO_CAIXA AS varchar) caixa FROM dual$q$,
        1, 0);
INSERT INTO kapro_ven.layout_exp_registro VALUES (900301, 9003, 1, 0), (900302, 9003, 2, 0);
INSERT INTO kapro_ven.layout_exp_campo
       (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo, elimina_espaco_vazio)
VALUES (9003001, 900301, 1, 'C', NULL, NULL, '^XA^CI28^FO20,20^FD', 0),
       (9003002, 900301, 2, 'U', NULL, NULL, 'NOME', 0),
       (9003003, 900302, 1, 'C', NULL, NULL, ' caixa ', 0),
       (9003004, 900302, 2, 'V', NULL, NULL, 'CAIXA', 0),
       (9003005, 900302, 3, 'C', NULL, NULL, '^FS^XZ', 0);
